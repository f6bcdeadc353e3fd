#pragma once

#include <string>

namespace vp {

// Desktop notifications through notify-send when the system has it. The program is started
// directly with an argument list (no shell), so no text of a notification is ever read as a
// command or an option; it is never waited for.
class DesktopNotifier {
  public:
    static bool IsAvailable();
    // False when notify-send is missing or could not be started.
    static bool Notify(const std::string& title, const std::string& text);
    // Collects finished notify-send processes.
    static void Reap();
};

}  // namespace vp
