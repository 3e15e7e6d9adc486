/*
 * Picks the device that players use and runs the silent one, which makes no sound and only tracks
 * how long each clip would last. It has no thread of its own: calls that depend on elapsed time
 * first go through Sync, which advances the mixer to the current frame time and drops finished
 * voices.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/time/Time.h"

namespace eng {

namespace {
AudioDevice* installed = nullptr;
}

AudioDevice& AudioDevice::Current() {
    static NullAudioDevice silent;
    return installed ? *installed : silent;
}

// Only the pointer is kept, so the device must outlive its use.
void AudioDevice::Install(AudioDevice* device) { installed = device; }

void NullAudioDevice::Sync() {
    const double now = Time::unscaledTime;
    // A new session restarts the clock; nothing of the old one is left to advance.
    if (now > syncedAt_) mixer_.Advance(now - syncedAt_);
    syncedAt_ = now;
    mixer_.Purge();
}

uint32_t NullAudioDevice::CreatePlayer() {
    Sync();
    return mixer_.Create();
}

void NullAudioDevice::DestroyPlayer(uint32_t id) { mixer_.Destroy(id); }

// Volume does not change how long a voice lasts, so no Sync is needed.
void NullAudioDevice::SetVolume(uint32_t id, float volume) {
    if (auto* p = mixer_.Find(id)) p->volume = volume;
}

void NullAudioDevice::SetPitch(uint32_t id, float pitch) {
    Sync();  // time so far ran at the old pitch
    if (auto* p = mixer_.Find(id)) p->pitch = pitch;
}

void NullAudioDevice::PlayOneShot(uint32_t id, ClipPtr clip, float volumeScale) {
    Sync();
    mixer_.PlayOneShot(id, std::move(clip), volumeScale);
}

void NullAudioDevice::Play(uint32_t id, ClipPtr clip) {
    Sync();
    mixer_.Play(id, std::move(clip));
}

void NullAudioDevice::Stop(uint32_t id) {
    Sync();
    mixer_.Stop(id);
}

bool NullAudioDevice::IsPlaying(uint32_t id) {
    Sync();
    return mixer_.IsPlaying(id);
}

}  // namespace eng
