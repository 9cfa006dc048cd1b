#include "engine/audio/AudioDevice.h"

#include "engine/audio/Synthesiser.h"
#include "engine/runtime/Log.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdlib>

namespace Corvel {

namespace {

ALCcontext* context = nullptr;

/// Buffers and channels that outlive this went with the device, which their destructors allow for.
void CloseDevice() {
    ALCdevice* device = alcGetContextsDevice(context);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(std::exchange(context, nullptr));
    alcCloseDevice(device);
}

/// Opens the output that the audio library chooses, or none.
bool OpenOutput() {
    ALCdevice* device = alcOpenDevice(nullptr);
    context = device ? alcCreateContext(device, nullptr) : nullptr;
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
    if (IsOpen() || OpenOutput()) {
        return true;
    }
    Log::Warning("No sound device: the game plays in silence.");
    return false;
}

bool AudioDevice::OpenSilent() {
    if (IsOpen()) {
        return true;
    }
    // The library's silent output is left out of its list unless it is asked for by name.
    setenv("ALSOFT_DRIVERS", "null", /*overwrite=*/1);
    return OpenOutput();
}

bool AudioDevice::IsOpen() {
    return context != nullptr;
}

void AudioDevice::SetPaused(bool isPaused) {
    if (IsOpen()) {
        (isPaused ? alcDevicePauseSOFT : alcDeviceResumeSOFT)(alcGetContextsDevice(context));
    }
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
    alSourcei(_id, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
}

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
