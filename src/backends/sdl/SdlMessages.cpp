/*
 * Turns SDL and ALSA messages into prefixed lines for Log::Detail. The SDL callback stays
 * installed once set. The ALSA one is installed through a symbol found at run time and is removed
 * with its AlsaMessages object.
 */
#include "backends/sdl/SdlMessages.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Log.h"

namespace vp::sdl {

namespace {

// SDL priorities rise from verbose to critical, so critical becomes Error and info falls through
// to Log.
void SdlLine(void* /*userdata*/, int /*category*/, SDL_LogPriority priority, const char* message) {
    const LogLevel level = priority >= SDL_LOG_PRIORITY_ERROR  ? LogLevel::Error
                           : priority >= SDL_LOG_PRIORITY_WARN ? LogLevel::Warning
                                                               : LogLevel::Log;
    Log::Detail(level, std::string("SDL: ") + (message != nullptr ? message : ""));
}

// The ALSA library's error handler: file, line, function, error number, then a printf format.
void AlsaLine(const char* file, int line, const char* function, int err, const char* format, ...) {
    // Longer messages are cut to 511 characters; a null format leaves this empty.
    char text[512] = "";
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    std::string out = "ALSA: ";
    out += text;
    // Negated error numbers are accepted: -2 is looked up as 2.
    if (err != 0) out.append(": ").append(std::strerror(err < 0 ? -err : err));
    if (function != nullptr && file != nullptr)
        out.append(" (")
            .append(function)
            .append(", ")
            .append(file)
            .append(":")
            .append(std::to_string(line))
            .append(")");
    Log::Detail(LogLevel::Log, out);
}

}  // namespace

void RouteSdlMessages() {
    SDL_LogSetOutputFunction(SdlLine, nullptr);
}

AlsaMessages::AlsaMessages() {
    // If SDL already loaded this library, dlopen returns the same copy, so the handler covers
    // SDL's use too.
    library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (library_ == nullptr) return;
    setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
    if (setHandler_ != nullptr) setHandler_(&AlsaLine);
}

AlsaMessages::~AlsaMessages() {
    // Back to the library's own handler: the library may outlive this object in SDL's hands.
    if (setHandler_ != nullptr) setHandler_(nullptr);
    // Comes last because setHandler_ points into the library.
    if (library_ != nullptr) dlclose(library_);
}

}  // namespace vp::sdl
