/*
 * Plays an opening sound and a loop together while a player scrapes the wall, and scales both by
 * the player's pace. Start takes the voices with their volumes, UpdateVolume works from those, and
 * Stop lets them go before it silences the sounds.
 */
#include "gameplay/arena/edge/EdgingAudio.h"

#include "appservices/audio/AudioManager.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"

namespace Corvel {

namespace {

constexpr std::string_view OnSound = "EdgingOn";
constexpr std::string_view LoopSound = "EdgingLoop";
constexpr std::string_view OffSound = "EdgingOff";

constexpr float EdgingOnFadeOut = 0.1f;
constexpr float EdgingStalledVolumeScale = 0.35f;
constexpr float EdgingVolumeDuckRate = 12.f;
constexpr float EdgingVolumeRecoverRate = 8.f;

} // namespace

void EdgingAudio::Start() {
    if (_isPlaying || !FeatureManager::Configuration().GameplaySounds.IsEnabled() || !_audioManager.TryGet()) {
        return;
    }
    _isPlaying = true;
    _volumeScale = 1.f;
    _voices = {Play(OnSound), Play(LoopSound)};
}

EdgingAudio::Voice EdgingAudio::Play(std::string_view sound) const {
    const Ref<AudioSource> source = _audioManager->Play(sound);
    // The volume at the start is kept as the base, so that repeated scaling does not compound.
    return {source, source ? source->Volume() : 1.f};
}

void EdgingAudio::Stop(bool playOffSound) {
    _voices = {};
    if (!std::exchange(_isPlaying, false) || !_audioManager.TryGet()) {
        return;
    }
    _audioManager->Stop(LoopSound);
    _audioManager->Stop(OnSound, playOffSound ? EdgingOnFadeOut : 0.f);
    if (playOffSound) {
        _audioManager->Play(OffSound);
    }
}

void EdgingAudio::UpdateVolume(float pace) {
    const float target = Math::Lerp(EdgingStalledVolumeScale, 1.f, pace);
    const float rate = target < _volumeScale ? EdgingVolumeDuckRate : EdgingVolumeRecoverRate;
    // At pace 0 the target is 0.35. With a delta of 0.02, a scale of 1 falls to 0.844 in one call,
    // while at full pace 0.35 climbs only to 0.454.
    _volumeScale = Math::Lerp(_volumeScale, target, Time::Delta() * rate);
    for (const Voice& voice : _voices) {
        if (voice.Source) {
            voice.Source->SetVolume(_volumeScale * voice.BaseVolume);
        }
    }
}

} // namespace Corvel
