/*
 * Plays samples on numbered channels and tracks which playback is the current one on each. Samples
 * are loaded once and known by their index; a user reserves channels, and Start returns a Voice
 * made of the channel and a fresh generation number. Later calls compare that number with the
 * channel's, so a voice that was replaced can no longer affect its successor. Without a device the
 * same bookkeeping goes on, with silentPlaying in place of SDL_mixer's answer.
 */
#include "backends/sdl/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace vp::sdl {

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 512;  // about 12 ms

// Scales 0..1 to SDL_mixer's 0..128, so 0.5 becomes 64; values outside the range are clamped.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

Mixer::Mixer() {
    RouteSdlMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio: ") + SDL_GetError() + "; the game plays silently");
        return;
    }
    // Kept apart from open_, because the subsystem can start and the device still fail to open;
    // the destructor undoes only what succeeded.
    audioSubsystem_ = true;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        Log::Warning(std::string("no audio device: ") + Mix_GetError() +
                     "; the game plays silently");
        return;
    }
    open_ = true;
    // SDL_mixer starts with channels of its own; dropping them matches the empty channels_, and
    // EnsureChannels grows both together.
    Mix_AllocateChannels(0);
}

Mixer::~Mixer() {
    if (open_) {
        Mix_HaltChannel(-1);
        samples_.clear();  // chunks go before the device
        Mix_CloseAudio();
    }
    if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int Mixer::LoadSample(const std::string& path) {
    for (std::size_t i = 0; i < samples_.size(); ++i)
        if (samples_[i].path == path) return static_cast<int>(i);
    if (std::find(failedPaths_.begin(), failedPaths_.end(), path) != failedPaths_.end()) return -1;

    Sample s;
    s.path = path;
    if (open_) {
        s.chunk.reset(Mix_LoadWAV(path.c_str()));
        if (!s.chunk) {
            Log::Error("cannot load sound " + path + ": " + Mix_GetError());
            failedPaths_.push_back(path);
            return -1;
        }
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        // SDL_mixer converts a chunk to the device's format on loading, so its length is measured
        // in that format. At 44100 Hz, stereo, 16 bits, a frame is 4 bytes and 176400 bytes last 1
        // second.
        const double bytesPerFrame = channels * (SDL_AUDIO_BITSIZE(format) / 8.0);
        if (rate > 0 && bytesPerFrame > 0) s.seconds = s.chunk->alen / bytesPerFrame / rate;
    } else {
        // Silent: the file must still be a sound, so that a broken asset shows up the same way.
        SDL_AudioSpec wav;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (SDL_LoadWAV(path.c_str(), &wav, &buffer, &length) == nullptr) {
            Log::Error("cannot load sound " + path + ": " + SDL_GetError());
            failedPaths_.push_back(path);
            return -1;
        }
        // Nothing was converted here, so the file's own format gives the length.
        const double bytesPerFrame = wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8.0);
        if (wav.freq > 0 && bytesPerFrame > 0) s.seconds = length / bytesPerFrame / wav.freq;
        SDL_FreeWAV(buffer);
    }
    samples_.push_back(std::move(s));
    // The index is the id. It stays valid because samples are only ever appended.
    return static_cast<int>(samples_.size() - 1);
}

double Mixer::SampleSeconds(int sample) const {
    if (sample < 0 || sample >= static_cast<int>(samples_.size())) return 0;
    return samples_[sample].seconds;
}

void Mixer::EnsureChannels(int count) {
    if (static_cast<int>(channels_.size()) >= count) return;
    channels_.resize(count);
    if (open_) Mix_AllocateChannels(count);
}

// Takes unreserved channels first and adds just the shortfall. With channels 0 to 3 of which 1 and
// 3 are free, a request for 3 returns 1, 3 and a new channel 4.
std::vector<int> Mixer::ReserveChannels(int count) {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(channels_.size()) && static_cast<int>(out.size()) < count;
         ++i)
        if (!channels_[i].reserved) out.push_back(i);
    const int have = static_cast<int>(channels_.size());
    const int more = count - static_cast<int>(out.size());
    if (more > 0) {
        EnsureChannels(have + more);
        for (int i = have; i < have + more; ++i) out.push_back(i);
    }
    for (int c : out) {
        channels_[c].reserved = true;
        // A new generation makes voices left from an earlier user of the channel stale.
        channels_[c].generation = nextGeneration_++;
        channels_[c].silentPlaying = false;
        channels_[c].paused = false;
    }
    return out;
}

void Mixer::ReleaseChannels(const std::vector<int>& channels) {
    for (int c : channels) {
        if (c < 0 || c >= static_cast<int>(channels_.size())) continue;
        if (open_) Mix_HaltChannel(c);
        channels_[c].reserved = false;
        channels_[c].generation = nextGeneration_++;
        channels_[c].silentPlaying = false;
        channels_[c].paused = false;
    }
}

bool Mixer::Valid(const Voice& voice) const {
    return voice.channel >= 0 && voice.channel < static_cast<int>(channels_.size());
}

bool Mixer::Owns(const Voice& voice) const {
    return Valid(voice) && channels_[voice.channel].generation == voice.generation;
}

Mixer::Voice Mixer::Start(int channel, int sample, float left, float right, int loops) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return {};
    if (sample < 0 || sample >= static_cast<int>(samples_.size())) return {};
    Channel& ch = channels_[channel];
    // Changed before anything plays, so the previous voice is over even if starting the new one
    // fails.
    ch.generation = nextGeneration_++;
    ch.silentPlaying = false;
    ch.paused = false;
    const Voice voice{channel, ch.generation};
    if (!open_) {
        ch.silentPlaying = loops != 0;  // a silent one-shot is over at once
        return voice;
    }
    // Halted before the volume is set: SDL_mixer drops a channel's effects when its playback ends,
    // and the new panning would go with them.
    Mix_HaltChannel(channel);
    SetVolume(voice, left, right);
    if (Mix_PlayChannel(channel, samples_[sample].chunk.get(), loops) < 0) {
        Log::Warning("cannot play " + samples_[sample].path + ": " + Mix_GetError());
        return {};
    }
    return voice;
}

void Mixer::Stop(const Voice& voice) {
    if (!Owns(voice)) return;
    channels_[voice.channel].silentPlaying = false;
    channels_[voice.channel].paused = false;
    if (open_) Mix_HaltChannel(voice.channel);
}

void Mixer::Pause(const Voice& voice) {
    // A finished voice must not be marked paused, since IsPlaying counts a paused voice as
    // playing.
    if (!IsPlaying(voice)) return;
    channels_[voice.channel].paused = true;
    if (open_) Mix_Pause(voice.channel);
}

void Mixer::Resume(const Voice& voice) {
    if (!Owns(voice) || !channels_[voice.channel].paused) return;
    channels_[voice.channel].paused = false;
    if (open_) Mix_Resume(voice.channel);
}

void Mixer::SetVolume(const Voice& voice, float left, float right) {
    if (!Owns(voice) || !open_) return;
    left = std::clamp(left, 0.0f, 1.0f);
    right = std::clamp(right, 0.0f, 1.0f);
    // The louder side sets the channel volume and panning holds the ratio. Left 0.25 and right 0.5
    // give volume 64 with panning 128 and 255. Silence takes the branch without panning, which
    // also avoids dividing by zero.
    const float loud = std::max(left, right);
    Mix_Volume(voice.channel, MixVolume(loud));
    if (loud <= 0 || left == right) {
        Mix_SetPanning(voice.channel, 255, 255);  // no panning effect at all
    } else {
        Mix_SetPanning(voice.channel, static_cast<Uint8>(std::lround(255 * left / loud)),
                       static_cast<Uint8>(std::lround(255 * right / loud)));
    }
}

bool Mixer::IsPlaying(const Voice& voice) const {
    if (!Owns(voice)) return false;
    const Channel& ch = channels_[voice.channel];
    if (ch.paused) return true;
    if (!open_) return ch.silentPlaying;
    return Mix_Playing(voice.channel) != 0;
}

bool Mixer::IsPaused(const Voice& voice) const {
    return Owns(voice) && channels_[voice.channel].paused;
}

}  // namespace vp::sdl
