#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace Corvel {

/// The sound card. Until it is opened, and where there is none, every sound runs its course in silence.
class AudioDevice {
public:
    /// False when there is no device. It stays open until the process ends.
    static bool Open();
    /// An output that plays into nothing, as fast as the game's clock runs: for runs without a sound card that should
    /// make and mix their sound as a player's machine does. False when the audio library cannot. It stays open until
    /// the process ends, as the card does.
    static bool OpenOffline();
    static bool IsOpen();
    static void SetPaused(bool isPaused);
    /// Mixes that much sound of the offline output. A sound card mixes on its own.
    static void MixOffline(float seconds);
};

/// Samples from the synthesiser, held by the open device.
class AudioBuffer {
public:
    explicit AudioBuffer(std::span<const std::int16_t> samples);
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;
    ~AudioBuffer();

private:
    friend class AudioChannel;

    unsigned _id = 0;
};

/// One buffer being played by the open device.
class AudioChannel {
public:
    AudioChannel(std::shared_ptr<AudioBuffer> buffer, bool loops);
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;
    ~AudioChannel();

    void Tune(float gain, float pitch) const;
    void Play() const;
    void Pause() const;
    bool HasEnded() const;

private:
    std::shared_ptr<AudioBuffer> _buffer;
    unsigned _id = 0;
};

} // namespace Corvel
