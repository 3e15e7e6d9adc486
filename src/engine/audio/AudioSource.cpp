/*
 * Connects a scene object to an audio device: it checks volumes and pitch, gets clips rendered far
 * enough to start, and passes the calls on. The device's player is made on first use, and settings
 * changed before that are held here and applied then. Clips still being rendered wait in filling_,
 * and Update renders them further.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/platform/Log.h"

namespace eng {

AudioSource::~AudioSource() {
    if (device_) device_->DestroyPlayer(id_);
}

// The device is chosen once and kept even if another is installed later, so it must outlive this
// source.
AudioDevice* AudioSource::Device() {
    if (!device_) {
        device_ = &AudioDevice::Current();
        id_ = device_->CreatePlayer();
        device_->SetVolume(id_, volume_);
        device_->SetPitch(id_, pitch_);
    }
    return device_;
}

void AudioSource::PlayOneShot(const ClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;  // a disabled player stays silent
    if (!std::isfinite(volumeScale) || volumeScale < 0) {
        Log::Warn("audio: one-shot %s at volume %g; played at 1", oneShot->name.c_str(),
                  static_cast<double>(volumeScale));
        volumeScale = 1;
    }
    // Unlike the player's volume, the scale may exceed 1 (some effects are boosted).
    Prepare(oneShot);
    Device()->PlayOneShot(id_, oneShot, volumeScale);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    // Comes before the device call, so the first part is rendered when the voice starts.
    Prepare(clip);
    Device()->Play(id_, clip);
}

void AudioSource::Prepare(const ClipPtr& c) {
    if (!c || c->complete()) return;
    c->Prepare();
    // Listed once however often it is played; a second entry would render two parts of it per
    // frame.
    if (!c->complete() && std::find(filling_.begin(), filling_.end(), c) == filling_.end()) filling_.push_back(c);
}

void AudioSource::Update() {
    if (filling_.empty()) return;
    // One part per clip and frame: far ahead of playback, and no frame stalls.
    for (auto& c : filling_)
        if (c->Continue()) c.reset();
    // Finished clips were only emptied in the loop, since erasing there would upset the iteration.
    filling_.erase(std::remove(filling_.begin(), filling_.end(), nullptr), filling_.end());
}

void AudioSource::Stop() {
    // Without a device nothing has played yet, so no player is made just to be stopped.
    if (device_) device_->Stop(id_);
}

bool AudioSource::isPlaying() { return device_ && device_->IsPlaying(id_); }

void AudioSource::SetVolume(float v) {
    // clamp cannot mend NaN, so a value that is not finite becomes full volume.
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    if (device_) device_->SetVolume(id_, volume_);
}

void AudioSource::SetPitch(float p) {
    if (!std::isfinite(p) || p < 0 || p > 3) {
        Log::Warn("audio: pitch %g out of range; clamped to [0, 3]", static_cast<double>(p));
        // A pitch of 5 becomes 3 and one of -1 becomes 0, while NaN or infinity falls back to
        // normal speed.
        p = std::isfinite(p) ? std::clamp(p, 0.0f, 3.0f) : 1.0f;
    }
    pitch_ = p;
    if (device_) device_->SetPitch(id_, pitch_);
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace eng
