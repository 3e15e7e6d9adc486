#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace eng {

class AudioDevice;

// A player on a scene object: its own clip, one-shots over it, a volume and a pitch (the
// playback rate, so 2 is an octave up and half as long). Disabling the object stops it.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    ClipPtr clip;

    void PlayOneShot(const ClipPtr& oneShot, float volumeScale = 1.0f);
    void Play();  // the own clip, from its start
    void Stop();  // the own clip and every one-shot
    bool isPlaying();

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // clamped to [0, 3]; applies to what is sounding too

protected:
    void Update() override;  // renders further parts of clips still being rendered
    void OnDisable() override;

private:
    AudioDevice* Device();
    void Prepare(const ClipPtr& c);
    AudioDevice* device_ = nullptr;
    uint32_t id_ = 0;
    float volume_ = 1;
    float pitch_ = 1;
    std::vector<ClipPtr> filling_;
};

}  // namespace eng
