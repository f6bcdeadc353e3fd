#pragma once

#include <string>

namespace vp {

// Desktop stand-in of the platform's advertising-id service: a random id made once per data
// directory and kept in advertising-id.txt there.
class AdvertisingIdService {
  public:
    static std::string GetAdvertisingId();
};

}  // namespace vp
