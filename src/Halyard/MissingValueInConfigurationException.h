#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace vp {

// A configuration value that is needed and is empty, missing or of the wrong kind. The message
// names the value and the configuration, e.g. "interstitialAdID not found in AdConfiguration".
class MissingValueInConfigurationException : public std::runtime_error {
  public:
    MissingValueInConfigurationException()
        : std::runtime_error("A value is missing in the configuration") {}
    explicit MissingValueInConfigurationException(const std::string& message)
        : std::runtime_error(message) {}
    MissingValueInConfigurationException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), inner_(std::move(inner)) {}

    const std::exception_ptr& InnerException() const { return inner_; }

  private:
    std::exception_ptr inner_;
};

}  // namespace vp
