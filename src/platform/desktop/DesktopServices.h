#pragma once

namespace vp {

class EngineContext;

// The desktop stand-ins behind the phone services' interfaces. Install puts each stand-in in
// the context under its interface (services::Provide): the ad SDKs, the analytics SDKs, the
// social network, the local notifications, the HTTP requests, the URL opener, the advertising
// id and the activity; and the desktop's part of the framework's start-up. The stand-ins themselves
// are made on first use, as slots of that context.
class DesktopServices {
  public:
    static void Install(EngineContext& context);
};

}  // namespace vp
