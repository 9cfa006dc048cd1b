/*
 * Wraps OpenAL: one context for the whole process, opened on the default sound card or on a
 * loopback device that renders on request. Everything hangs on that context, and a null one is
 * what "not open" means. Buffers and channels need it open when they are made, and their
 * destructors check it again, since the exit handler may have closed it before them.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/Synthesiser.h"
#include "engine/runtime/Log.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace Corvel {

namespace {

ALCcontext* context = nullptr;

/// What an offline output has yet to mix, and where it mixes to.
struct OfflineMix {
    bool isOn = false;
    bool isPaused = false;
    double framesOwed = 0.0;
    std::vector<std::int16_t> scratch;
};

OfflineMix offline;

/// Buffers and channels that outlive this went with the device, which their destructors allow for.
void CloseDevice() {
    // The device is looked up through the context, so this has to come before the context is
    // destroyed.
    ALCdevice* device = alcGetContextsDevice(context);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(std::exchange(context, nullptr));
    alcCloseDevice(device);
    offline = {};
}

bool Start(ALCdevice* device, const ALCint* attributes) {
    context = device ? alcCreateContext(device, attributes) : nullptr;
    // A missing device and a refused context both end here, but only the second leaves a device to
    // close.
    if (!context) {
        if (device) {
            alcCloseDevice(device);
        }
        return false;
    }
    alcMakeContextCurrent(context);
    std::atexit(CloseDevice);
    return true;
}

} // namespace

bool AudioDevice::Open() {
    if (IsOpen() || Start(alcOpenDevice(nullptr), nullptr)) {
        return true;
    }
    Log::Warning("No sound device: the game plays in silence.");
    return false;
}

bool AudioDevice::OpenOffline() {
    if (IsOpen()) {
        return true;
    }
    // Pairs of attribute and value, ended by a zero. They have to agree with MixOffline, which
    // makes room for two 16-bit values a frame.
    const std::array<ALCint, 7> format{ALC_FORMAT_CHANNELS_SOFT,
                                       ALC_STEREO_SOFT,
                                       ALC_FORMAT_TYPE_SOFT,
                                       ALC_SHORT_SOFT,
                                       ALC_FREQUENCY,
                                       Synthesiser::SampleRate,
                                       0};
    offline.isOn = Start(alcLoopbackOpenDeviceSOFT(nullptr), format.data());
    return offline.isOn;
}

bool AudioDevice::IsOpen() {
    return context != nullptr;
}

void AudioDevice::SetPaused(bool isPaused) {
    // The offline output has no clock to halt, so a flag makes MixOffline return early. Time that
    // passes meanwhile is dropped and not owed.
    if (offline.isOn) {
        offline.isPaused = isPaused;
    } else if (IsOpen()) {
        (isPaused ? alcDevicePauseSOFT : alcDeviceResumeSOFT)(alcGetContextsDevice(context));
    }
}

void AudioDevice::MixOffline(float seconds) {
    if (!offline.isOn || offline.isPaused || seconds <= 0.f) {
        return;
    }
    // Only whole frames can be mixed, so the fraction is carried over. If each call comes to 735.5
    // frames, the first mixes 735 and the second 736, and the sound keeps step with the clock.
    offline.framesOwed += static_cast<double>(seconds) * Synthesiser::SampleRate;
    const auto frames = static_cast<ALCsizei>(offline.framesOwed);
    offline.framesOwed -= frames;
    constexpr std::size_t Channels = 2;
    offline.scratch.resize(static_cast<std::size_t>(frames) * Channels);
    alcRenderSamplesSOFT(alcGetContextsDevice(context), offline.scratch.data(), frames);
}

AudioBuffer::AudioBuffer(std::span<const std::int16_t> samples) {
    alGenBuffers(1, &_id);
    alBufferData(_id, AL_FORMAT_STEREO16, samples.data(), static_cast<ALsizei>(samples.size_bytes()),
                 Synthesiser::SampleRate);
}

AudioBuffer::~AudioBuffer() {
    if (AudioDevice::IsOpen()) {
        alDeleteBuffers(1, &_id);
    }
}

AudioChannel::AudioChannel(std::shared_ptr<AudioBuffer> buffer, bool loops) : _buffer(std::move(buffer)) {
    alGenSources(1, &_id);
    alSourcei(_id, AL_BUFFER, static_cast<ALint>(_buffer->_id));
    alSourcei(_id, AL_LOOPING, loops ? AL_TRUE : AL_FALSE);
    // Left and right go straight to their speakers, which keeps the panning that the synthesiser
    // has already done.
    alSourcei(_id, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
}

// The source is deleted in this body and _buffer is let go after it. OpenAL refuses to delete a
// buffer that is still attached to a source.
AudioChannel::~AudioChannel() {
    if (AudioDevice::IsOpen()) {
        alDeleteSources(1, &_id);
    }
}

void AudioChannel::Tune(float gain, float pitch) const {
    alSourcef(_id, AL_GAIN, gain);
    alSourcef(_id, AL_PITCH, pitch);
}

void AudioChannel::Play() const {
    alSourcePlay(_id);
}

void AudioChannel::Pause() const {
    alSourcePause(_id);
}

bool AudioChannel::HasEnded() const {
    // A channel that the device had no room for answers nothing, and so counts as ended.
    ALint state = AL_STOPPED;
    alGetSourcei(_id, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

} // namespace Corvel
