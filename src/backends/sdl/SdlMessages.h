#pragma once

namespace vp::sdl {

// SDL's own log lines go to our log at the log level (the file; the console only when it is
// verbose), not straight to the player's console. Safe to call more than once.
void RouteSdlMessages();

// While one lives, the sound system's own error lines (the ALSA library's, printed on standard
// error by default whenever a device or a configuration is missing) go to our log the same way.
// ALSA is not linked: the library is looked up among those loaded or loadable, and nothing
// happens where it is absent.
class AlsaMessages {
  public:
    AlsaMessages();
    ~AlsaMessages();
    AlsaMessages(const AlsaMessages&) = delete;
    AlsaMessages& operator=(const AlsaMessages&) = delete;

  private:
    // The library's handler type and the call that installs one (null: its own default).
    using Handler = void (*)(const char* file, int line, const char* function, int err,
                             const char* format, ...);
    using SetHandler = int (*)(Handler);
    void* library_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

}  // namespace vp::sdl
