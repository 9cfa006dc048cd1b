#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/object/Object.h"

#include <memory>

namespace Corvel {

class AudioChannel;

/// Plays one clip at a time. While it plays the mixer keeps it alive; after that every call on it is harmless.
class AudioSource final : public Object {
public:
    AudioSource();
    ~AudioSource() override;

    const Ref<AudioClip>& Clip() const { return _clip; }
    /// Another clip stops the one that plays.
    void SetClip(Ref<AudioClip> clip);

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    /// A factor of speed and frequency.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    /// The volume of the group that the source belongs to, which multiplies its own.
    void SetGroupVolume(float volume);
    /// What is heard: both volumes and the fade.
    float Gain() const { return _volume * _groupVolume * _fade; }

    /// Starts the clip from its beginning, at the end of this frame.
    void Play();
    /// Also while it is paused or fading out.
    bool IsPlaying() const { return _isPlaying; }
    void Stop(float fadeOutSeconds = 0.f);
    bool IsStopping() const { return _fadeRate < 0.f; }
    /// Rises from silence.
    void FadeIn(float seconds);
    bool IsPaused() const { return _isPaused; }
    void SetPaused(bool isPaused);

private:
    friend class AudioMixer;

    void Advance(float seconds);
    void Tune();

    Ref<AudioClip> _clip;
    std::unique_ptr<AudioChannel> _channel;
    float _volume = 1.f;
    float _groupVolume = 1.f;
    float _pitch = 1.f;
    float _fade = 1.f;
    float _fadeRate = 0.f;
    float _position = 0.f;
    bool _isPlaying = false;
    bool _isPaused = false;
};

} // namespace Corvel
