#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "core/signals/GameMode.h"

namespace Corvel {

class FlightModeController;
class PauseController;

/// Watches the connection during a match, and pauses the game while the no-connection popup is up.
class ConnectionHandler final : public AsyncService {
public:
    void OnServiceInitialize() override;

private:
    void OnDispose() override;
    Task<> Initialize(CancellationToken token);
    void ListenToPopup();
    Handle<FlightModeController> ActiveGate() const;
    void OnGameStarted(GameMode mode);
    void OnGameFinished(GameMode mode);
    void OnFlightModePopupUpdated(bool isVisible);

    CachedService<FlightModeController> _flightModeController;
    CachedService<PauseController> _pauseController;
    bool _isHoldingPause = false;
};

} // namespace Corvel
