#pragma once

#include "engine/async/Cancellation.h"
#include "engine/object/Object.h"
#include "ui/framework/UIViewKinds.h"

namespace Corvel {

/// Tells navigation in the menus from navigation in a match, during which the home screen's requests are void.
class UINavigationScope final : public Object {
public:
    bool IsGameplayActive() const { return _isGameplayActive; }
    bool ShouldReject(UINavigationOrigin origin) const {
        return _isGameplayActive && origin == UINavigationOrigin::Home;
    }

    void EnterGameplay() {
        _isGameplayActive = true;
        _hubSource.Cancel();
    }

    void EnterHub() {
        if (std::exchange(_isGameplayActive, false)) {
            _hubSource.Restart();
        }
    }

    /// Cancelled when an open of this origin must be given up.
    CancellationToken TokenFor(UINavigationOrigin origin) const {
        return origin == UINavigationOrigin::Home ? _hubSource.Token() : CancellationToken();
    }

    void Dispose() const { _hubSource.Cancel(); }

private:
    CancellationSource _hubSource;
    bool _isGameplayActive = false;
};

} // namespace Corvel
