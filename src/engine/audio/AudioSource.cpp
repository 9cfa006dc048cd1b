/*
 * Plays clips through a mixer that runs once a frame. Play only marks a source and hands it to the
 * mixer, whose update moves its position and fade on and then starts, tunes or stops its channel.
 * A stopped source passes its channel to the mixer's muted list, so it can start afresh at once.
 * Without a device the same steps run without channels, and the position tells when a clip that
 * does not loop has ended.
 */
#include "engine/audio/AudioSource.h"

#include "engine/async/Scheduler.h"
#include "engine/audio/AudioDevice.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"

#include <algorithm>
#include <vector>

namespace Corvel {

namespace {

constexpr float MinPitch = 0.01f;
/// Cutting a wave off clicks, but the device ramps a change of gain: a stopped channel runs on muted for this long.
constexpr float MutedSeconds = 0.1f;

struct MutedChannel {
    std::unique_ptr<AudioChannel> channel;
    float secondsLeft = MutedSeconds;
};

} // namespace

/// Advances every playing source once a frame, in real time, and holds them all while the application is paused.
class AudioMixer {
public:
    static AudioMixer& Get() { return Engine::UntilShutdown<AudioMixer>(); }

    AudioMixer() {
        Application::PauseChanged().Subscribe(&AudioDevice::SetPaused);
        Scheduler::Poll(Phase::LateUpdate, [this] {
            Update(Time::UnscaledDelta());
            return false;
        });
    }

    void Add(const Ref<AudioSource>& source) {
        // A source that is stopped and played again within a frame is still listed. A second entry
        // would advance it twice a frame.
        if (std::ranges::find(_playing, source) == _playing.end()) {
            _playing.push_back(source);
        }
    }

    void Retire(std::unique_ptr<AudioChannel> channel) { _muted.push_back({std::move(channel)}); }

private:
    void Update(float seconds) {
        for (MutedChannel& muted : _muted) {
            muted.secondsLeft -= seconds;
        }
        std::erase_if(_muted, [](const MutedChannel& muted) { return muted.secondsLeft < 0.f; });
        // Advance may stop a source, but that touches only the muted list. The ended ones leave
        // this list afterwards, so it does not change under the loop.
        for (const Ref<AudioSource>& source : _playing) {
            source->Advance(seconds);
        }
        std::erase_if(_playing, [](const Ref<AudioSource>& source) { return !source->IsPlaying(); });
        // Comes last, so that the mix has the channels and gains of this frame.
        AudioDevice::MixOffline(seconds);
    }

    std::vector<Ref<AudioSource>> _playing;
    std::vector<MutedChannel> _muted;
};

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() = default;

void AudioSource::SetClip(Ref<AudioClip> clip) {
    if (clip != _clip) {
        Stop();
        _clip = std::move(clip);
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.f, 1.f);
}

void AudioSource::SetPitch(float pitch) {
    // At a pitch of zero the position would stand still and a clip without a device would never
    // end.
    _pitch = std::max(pitch, MinPitch);
}

void AudioSource::SetGroupVolume(float volume) {
    _groupVolume = std::clamp(volume, 0.f, 1.f);
}

void AudioSource::Play() {
    // Clears a pause or a fade left from the last play and retires its channel, so that the lines
    // below start from a known state.
    Stop();
    if (!_clip) {
        return;
    }
    _isPlaying = true;
    _position = 0.f;
    _fade = 1.f;
    AudioMixer::Get().Add(this);
}

void AudioSource::Stop(float fadeOutSeconds) {
    // A paused source does not advance, so its fade would never finish: it stops at once instead.
    if (fadeOutSeconds > 0.f && _isPlaying && !_isPaused) {
        // The rate is that of a full fade. Over 0.5 seconds it is -2 a second, so a source that
        // had only risen to 0.5 is silent after 0.25 seconds.
        _fadeRate = -1.f / fadeOutSeconds;
        return;
    }
    _isPlaying = false;
    _isPaused = false;
    _fadeRate = 0.f;
    if (_channel) {
        _channel->Tune(0.f, _pitch);
        AudioMixer::Get().Retire(std::move(_channel));
    }
}

void AudioSource::FadeIn(float seconds) {
    if (seconds > 0.f && _isPlaying) {
        // Call this after Play, which sets the fade back to 1. It also calls off a fade-out, as it
        // replaces the negative rate.
        _fade = 0.f;
        _fadeRate = 1.f / seconds;
    }
}

void AudioSource::SetPaused(bool isPaused) {
    // The flag is stored even when there is no channel yet. Advance then holds back the start
    // until the source is resumed.
    if (!_isPlaying || std::exchange(_isPaused, isPaused) == isPaused || !_channel) {
        return;
    }
    if (isPaused) {
        _channel->Pause();
    } else if (!_channel->HasEnded()) {
        _channel->Play();
    }
}

void AudioSource::Advance(float seconds) {
    if (!_isPlaying || _isPaused) {
        return;
    }
    _position += seconds * _pitch;
    _fade = std::min(_fade + _fadeRate * seconds, 1.f);
    // At pitch 2, a clip of 3 seconds ends after 1.5.
    const bool ranOutInSilence = !AudioDevice::IsOpen() && !_clip->Loops() && _position >= _clip->Duration();
    if (ranOutInSilence || (IsStopping() && _fade <= 0.f) || (_channel && _channel->HasEnded())) {
        Stop();
    } else if (AudioDevice::IsOpen()) {
        Tune();
    }
}

// The channel starts here and not in Play, so that the pitch and fade that its caller sets hold from the first sample.
void AudioSource::Tune() {
    const bool starts = !_channel;
    if (starts) {
        _channel = std::make_unique<AudioChannel>(_clip->Buffer(), _clip->Loops());
    }
    _channel->Tune(Gain(), _pitch);
    if (starts) {
        _channel->Play();
    }
}

} // namespace Corvel
