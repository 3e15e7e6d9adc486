/*
 * Feeds SDL's audio callback from a mixer that the game's calls change at the same time. Open
 * starts the subsystem, opens a stereo float output and then lets the callback run. The callback
 * mixes one mono buffer in scratch_, limits it and copies each value to the frame's channels. The
 * player methods reach voices by id under the device lock, so the callback does not see a
 * half-made change.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace eng::sdl {

SdlAudioDevice::~SdlAudioDevice() {
    // Closing the device ends the callback before mixer_ and scratch_, which it uses, are
    // destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("SDL audio: %s; the game stays silent", SDL_GetError());
        return false;
    }
    subsystemStarted_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms: short enough for taps, long enough not to starve
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    // SDL converts to whatever the hardware wants; the callback always gets float stereo.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Warn("SDL audio device: %s; the game stays silent", SDL_GetError());
        return false;
    }
    rate_ = have.freq;
    channels_ = have.channels;
    scratch_.resize(static_cast<size_t>(have.samples) * 2);
    // A device opens paused, so the callback first runs here, after rate_, channels_ and scratch_
    // are set.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Callback(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    // len counts bytes: 8192 bytes are 2048 floats, or 1024 frames of two channels.
    const size_t samples = static_cast<size_t>(len) / sizeof(float);
    const size_t frames = samples / static_cast<size_t>(std::max(self->channels_, 1));
    if (self->scratch_.size() < frames) self->scratch_.resize(frames);  // never for SDL's own sizes
    std::fill_n(self->scratch_.data(), frames, 0.0f);
    self->mixer_.Mix(self->scratch_.data(), frames, self->rate_, self->gain_);
    for (size_t f = 0; f < frames; ++f) {
        const float s = std::clamp(self->scratch_[f], -1.0f, 1.0f);
        for (int c = 0; c < self->channels_; ++c) out[f * static_cast<size_t>(self->channels_) + c] = s;
    }
}

uint32_t SdlAudioDevice::CreatePlayer() {
    Lock l(device_);
    return mixer_.Create();
}

void SdlAudioDevice::DestroyPlayer(uint32_t id) {
    Lock l(device_);
    mixer_.Destroy(id);
}

void SdlAudioDevice::SetVolume(uint32_t id, float volume) {
    Lock l(device_);
    if (auto* p = mixer_.Find(id)) p->volume = volume;
}

void SdlAudioDevice::SetPitch(uint32_t id, float pitch) {
    Lock l(device_);
    if (auto* p = mixer_.Find(id)) p->pitch = pitch;
}

void SdlAudioDevice::PlayOneShot(uint32_t id, ClipPtr clip, float volumeScale) {
    Lock l(device_);
    // One lock spans the purge and the start, so no callback runs between them.
    mixer_.Purge();
    mixer_.PlayOneShot(id, std::move(clip), volumeScale);
}

void SdlAudioDevice::Play(uint32_t id, ClipPtr clip) {
    Lock l(device_);
    mixer_.Purge();
    mixer_.Play(id, std::move(clip));
}

void SdlAudioDevice::Stop(uint32_t id) {
    Lock l(device_);
    mixer_.Stop(id);
}

bool SdlAudioDevice::IsPlaying(uint32_t id) {
    Lock l(device_);
    return mixer_.IsPlaying(id);
}

void SdlAudioDevice::SetMuted(bool muted) {
    Lock l(device_);
    // Muting changes the gain alone: the callback goes on asking the mixer for samples, unlike
    // SetPaused.
    gain_ = muted ? 0.0f : 1.0f;
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace eng::sdl
