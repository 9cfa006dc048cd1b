/*
 * Maps events of a match to sound names, with IsEnabled choosing between the older set and the
 * core set on each call. The names go to AudioManager through Play, which gives null when that
 * service is absent or nothing plays. Kills in the core set also take a pitch from a combo
 * counter, which lives until the end of a game resets it. PlayTuned shifts other sounds by a table
 * of semitones.
 */
#include "appservices/audio/CoreGameplaySfxController.h"

#include "appservices/audio/AudioManager.h"
#include "core/signals/EventBus.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"

namespace Corvel {

namespace {

constexpr int SecondToastKills = 4;
constexpr float MissionCompleteVolume = 0.5f;

// Names are matched exactly, including case, and one that is not listed gets 0. ZoneCaptured
// stands apart from the table because its shift is drawn anew on each call, between -1 and 1.
float SemitonesFor(std::string_view soundName) {
    if (soundName == "ZoneCaptured") {
        return Random::Cosmetic().Range(-1.f, 1.f);
    }
    constexpr std::pair<std::string_view, float> Shifts[]{
        {"ZoneCreationToastTier1", -4.f},
        {"ZoneCreationToastTier2", 1.f},
        {"ZoneCreationToastTier3", 1.f},
        {"Coin_Pickup", 3.f},
    };
    for (const auto& [name, semitones] : Shifts) {
        if (name == soundName) {
            return semitones;
        }
    }
    return 0.f;
}

} // namespace

bool CoreGameplaySfxController::IsEnabled() {
    return FeatureManager::Configuration().SFXCoreGameplay.IsEnabled();
}

void CoreGameplaySfxController::OnServiceInitialize() {
    // Dispose must unsubscribe the same method, or the event would keep a handler on a disposed
    // object.
    EventBus::GameFinishedAllModes.Subscribe(this, &CoreGameplaySfxController::OnGameFinished);
}

void CoreGameplaySfxController::Dispose() {
    EventBus::GameFinishedAllModes.Unsubscribe(this, &CoreGameplaySfxController::OnGameFinished);
}

void CoreGameplaySfxController::PlayKill() {
    if (!IsEnabled()) {
        Play("Kill");
        return;
    }
    // The combo advances before the sound is requested, so a kill counts even when sound is off.
    // Kills in the older set return earlier and do not advance it.
    const int semitones = _killComboPitch.Next(Time::UnscaledNow());
    if (const auto sound = Play("KillNormal")) {
        sound->SetPitch(PitchOfSemitones(static_cast<float>(semitones)));
    }
}

void CoreGameplaySfxController::PlayKillToast(int killCount) {
    if (!IsEnabled()) {
        Play("kill_toast");
    } else if (killCount < SecondToastKills) {
        Play("KillToast1");
    } else {
        // With the threshold at 4, a count of 3 plays KillToast1, 4 plays KillToast2, and 5 or
        // more plays KillToast3.
        Play(killCount == SecondToastKills ? "KillToast2" : "KillToast3");
    }
}

void CoreGameplaySfxController::PlayMultiplayerKillToast() {
    Play(IsEnabled() ? "KillToast3" : "kill_toast");
}

void CoreGameplaySfxController::PlayMultiplayerDeathBanner() {
    // The banner has a sound only in the older set; with the core set on, this method stays
    // silent.
    if (!IsEnabled()) {
        Play("kill_toast");
    }
}

void CoreGameplaySfxController::PlayPlayerDie() {
    Play(IsEnabled() ? "PlayerDieCore" : "PlayerDie");
}

void CoreGameplaySfxController::PlayColorPump() {
    Play(IsEnabled() ? "ColorPumpCore" : "Color_Pump");
}

void CoreGameplaySfxController::PlayMissionComplete() {
    if (const auto& audio = _audioManager.TryGet()) {
        // Both sets share this clip, so the core set differs only in playing it at half volume.
        audio->PlayWithCustomVolume("MissionCompleted", IsEnabled() ? MissionCompleteVolume : 1.f);
    }
}

std::optional<std::string_view> CoreGameplaySfxController::GetBonusPrizeSound(BonusGamePrizeType type) const {
    // An empty result means that the caller keeps the prize's own sound, which covers the older
    // set as well as the prize types without a case below.
    if (!IsEnabled()) {
        return std::nullopt;
    }
    switch (type) {
    case BonusGamePrizeType::Gems:
    case BonusGamePrizeType::GemsSmall:
    case BonusGamePrizeType::GemsMedium:
    case BonusGamePrizeType::GemsBig:
        return "GemPickup";
    case BonusGamePrizeType::Clock:
    case BonusGamePrizeType::ClockBig:
        return "ClockPickup";
    case BonusGamePrizeType::CP_Common:
    case BonusGamePrizeType::CP_Classic:
        return "ChestPickupCommon";
    case BonusGamePrizeType::CP_Rare:
    case BonusGamePrizeType::CP_Epic:
    case BonusGamePrizeType::CP_Legendary:
        return "ChestPickupRare";
    default:
        return std::nullopt;
    }
}

void CoreGameplaySfxController::PlayTuned(std::string_view soundName) {
    if (const auto sound = Play(soundName); sound && IsEnabled()) {
        // The shift multiplies the pitch that the source already has, whereas PlayKill replaces
        // it. The older set leaves the pitch as it is.
        sound->SetPitch(sound->Pitch() * PitchOfSemitones(SemitonesFor(soundName)));
    }
}

Ref<AudioSource> CoreGameplaySfxController::Play(std::string_view soundName) {
    const auto& audio = _audioManager.TryGet();
    return audio ? audio->Play(soundName) : nullptr;
}

void CoreGameplaySfxController::OnGameFinished(GameMode) {
    // Without this, the first kill of the next game could carry on the combo of the last one.
    _killComboPitch.Reset();
}

} // namespace Corvel
