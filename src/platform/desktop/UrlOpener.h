#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// The system's URL opener: web pages, store pages and mail links go to the desktop's opener
// program (xdg-open unless set otherwise), started directly with the link as its one argument,
// never through a shell. Only http, https and mailto links are accepted.
class UrlOpener {
  public:
    // Opens the link. false, with a warning in the log, when it is refused or the opener
    // cannot be started; the game goes on either way.
    static bool Open(std::string_view url);

    // "" when Open accepts the link, else the reason.
    static std::string Check(std::string_view url);

    // The links that could not be opened since the last call, oldest first, each as a short
    // line for the player ("No browser could open www.example.com/privacy"): refused, the
    // opener missing, or the opener ending in failure (reported from any thread, when it
    // ends). The last few are kept.
    static std::vector<std::string> TakeFailures();

    // The opener program: a name looked up on PATH or a path. "" goes back to the one the
    // run's online settings name (xdg-open unless they name another).
    static void SetProgram(std::string program);
    static std::string Program();

    // Tests: links that pass the check go to this function instead of a program (empty: back
    // to the program). It returns whether the link was opened.
    using Launcher = std::function<bool(const std::string& url)>;
    static void SetLauncher(Launcher launcher);
};

}  // namespace vp
