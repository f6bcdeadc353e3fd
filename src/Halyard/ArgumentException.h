#pragma once

#include <stdexcept>
#include <string>

namespace vp {

// A bad argument: the fixed message, and the name of the parameter at fault.
class ArgumentException : public std::invalid_argument {
  public:
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const { return paramName_; }

  private:
    std::string paramName_;
};

}  // namespace vp
