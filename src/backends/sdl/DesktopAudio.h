#pragma once

#include <memory>

#include "backends/sdl/Mixer.h"

namespace vp {
class Engine;
}

namespace vp::sdl {

// Makes the engine sound through the audio device: the engine's audio sources and every sound
// pool made from now on play through one mixer. Undone when it goes (the engine's audio back to
// silence, pools back to the recording kind), so it must not outlive the engine.
class DesktopAudio {
  public:
    explicit DesktopAudio(Engine& engine);
    ~DesktopAudio();
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    bool Available() const { return mixer_->Available(); }

  private:
    Engine& engine_;
    std::shared_ptr<Mixer> mixer_;
};

}  // namespace vp::sdl
