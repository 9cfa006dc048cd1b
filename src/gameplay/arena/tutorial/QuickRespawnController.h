#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/signals/GameMode.h"
#include "features/ReviveArgs.h"

namespace Corvel {

class WorldV3PlayerModel;

/// Brings the player back for free during the tutorial, behind a short cover and perhaps an interstitial.
class QuickRespawnController final : public AsyncBehaviour, public IService {
public:
    using Callback = std::function<void(const ReviveArgs&)>;

    void OnServiceInitialize() override {}

    /// Pauses the match; the callback resumes it.
    void Show(Callback onRespawn, GameMode gameMode, const Handle<WorldV3PlayerModel>& killedBy, bool useAdFlow);
    /// Lifts the cover early.
    Task<> Hide();
    void ResetCount() { _quickRespawnCount = 0; }

    // For the popup.
    void TryQuickRespawn();
    void OnRespawnSequenceComplete();

private:
    void PerformQuickRespawn();

    Callback _onRespawn;
    GameMode _gameMode = GameMode::Default;
    int _quickRespawnCount = 0;
    bool _useAdFlow = false;
    bool _isWaitingForAds = false;
    bool _isFsShown = false;
};

} // namespace Corvel
