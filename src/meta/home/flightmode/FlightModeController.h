#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Keeps games from being played without a connection.
// TODO(meta/home): everything but what the match calls
class FlightModeController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    /// Whether the in-game popup is now visible.
    Event<bool> PopupUpdated;

    bool IsFeatureActive() const { return false; }
    bool CanStartGame() const { return true; }
    bool TryStartGame(const Action& onStart) {
        onStart();
        return true;
    }
    void ShowInGamePopup() {}
    void HideInGamePopup(bool /*playCallback*/) {}
    void StartConnectionTracking() {}
    void StopConnectionTracking() {}
    void UnregisterFromInGameDisconnection() {}
    void RegisterToInGameDisconnection(Action /*onDisconnected*/, Action /*onReconnected*/) {}
};

} // namespace Corvel
