/*
 * Points the engine and the sound pool factory at one shared mixer, and puts silence back on
 * destruction.
 */
#include "backends/sdl/DesktopAudio.h"

#include "backends/sdl/MixerAudio.h"
#include "backends/sdl/MixerSoundPool.h"
#include "engine/Engine.h"
#include "engine/SoundPool.h"

namespace vp::sdl {

DesktopAudio::DesktopAudio(Engine& engine) : engine_(engine), mixer_(std::make_shared<Mixer>()) {
    engine_.SetAudio(std::make_unique<MixerAudio>(mixer_));
    // Held weakly, so the registered factory does not keep the mixer alive; once it is gone, the
    // factory returns null.
    std::weak_ptr<Mixer> weak = mixer_;
    SoundPool::SetFactory([weak](int maxStreams) -> std::unique_ptr<SoundPool> {
        if (auto m = weak.lock()) return std::make_unique<MixerSoundPool>(m, maxStreams);
        return nullptr;
    });
}

DesktopAudio::~DesktopAudio() {
    SoundPool::SetFactory(nullptr);
    engine_.SetAudio(std::make_unique<SilentAudio>());
}

}  // namespace vp::sdl
