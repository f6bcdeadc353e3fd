#pragma once

#include <string>

namespace vp::services {

// The platform's advertising-id service: the id the ad networks know the device by.
class AdvertisingId {
  public:
    static constexpr const char* kName = "advertising id";

    virtual ~AdvertisingId() = default;
    virtual std::string GetAdvertisingId() = 0;
};

}  // namespace vp::services
