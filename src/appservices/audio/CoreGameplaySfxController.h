#pragma once

#include "appservices/audio/KillComboPitch.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/audio/AudioSource.h"
#include "meta/bonus/BonusGamePrizeType.h"

#include <optional>
#include <string_view>

namespace Corvel {

class AudioManager;

/// Chooses the sound of a match's events from the older set or from the core set, which it also tunes.
class CoreGameplaySfxController final : public Object, public IService, public IDisposable {
public:
    /// Whether the core set is on.
    static bool IsEnabled();

    void OnServiceInitialize() override;
    void Dispose() override;

    void PlayKill();
    void PlayKillToast(int killCount);
    void PlayMultiplayerKillToast();
    void PlayMultiplayerDeathBanner();
    void PlayPlayerDie();
    void PlayColorPump();
    void PlayMissionComplete();
    /// Nothing where the prize's own sound should play.
    std::optional<std::string_view> GetBonusPrizeSound(BonusGamePrizeType type) const;

    void PlayTuned(std::string_view soundName);
    Ref<AudioSource> Play(std::string_view soundName);

private:
    void OnGameFinished(GameMode mode);

    CachedService<AudioManager> _audioManager;
    KillComboPitch _killComboPitch;
};

} // namespace Corvel
