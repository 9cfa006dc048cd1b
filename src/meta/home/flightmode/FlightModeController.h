#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "meta/home/flightmode/NativePopupsV2.h"

namespace Corvel {

class ModalDialog;

/// Keeps games from being started without a connection, and watches the connection while one is played.
class FlightModeController final : public AsyncBehaviour, public IService {
public:
    Event<> OnInGameDisconnection;
    Event<> OnInGameReconnection;
    /// Whether the popup is now visible.
    Event<bool> PopupUpdated;

    void OnServiceInitialize() override {}

    static bool HasInternet();
    static bool IsNative();
    static bool IsNativeV2();

    bool IsFeatureActive() const;
    bool CanStartGame() const { return !IsFeatureActive() || HasInternet(); }
    /// Runs `onStart`, or shows the popup and answers false.
    bool TryStartGame(const Action& onStart);

    void ShowInGamePopup() { ShowPopup(/*playCallback=*/true); }
    void HideInGamePopup(bool playCallback);
    /// The popup's retry button.
    void OnClickClose();

    void StartConnectionTracking();
    void StopConnectionTracking() { ClearMainTokenSource(); }
    /// Also starts the tracking. The callbacks run as the popup is shown on request, and as it goes.
    void RegisterToInGameDisconnection(Action onDisconnected, Action onReconnected);
    void UnregisterFromInGameDisconnection();

private:
    void OnDispose() override { _nativePopupsV2.HideBlocker(); }
    void ShowPopup(bool playCallback);
    void ShowOwnPopup();
    Task<> InGameDisconnectionTracker(CancellationToken token);
    Task<bool> CheckConnection(CancellationToken token);
    Task<bool> GameDisconnectionRetry(CancellationToken token);

    NativePopupsV2 _nativePopupsV2;
    Handle<ModalDialog> _activePopup;
    Action _onInGameDisconnection;
    Action _onInGameReconnection;
    bool _isCurrentlyOnline = true;
    bool _isInGamePopupOpen = false;
};

} // namespace Corvel
