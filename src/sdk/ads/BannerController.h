#pragma once

#include "core/async/AsyncService.h"
#include "core/signals/GameMode.h"

namespace Corvel {

/// Shows and hides the banner as matches, menus and popups come and go.
class BannerController final : public AsyncService {
public:
    static void ShowAdBanner();
    static void HideAdBanner();
    static bool ShouldHandleInGameBanner();

    void OnServiceInitialize() override;

private:
    void OnDispose() override;
    void OnMatchRunning(GameMode mode);
    void OnMenusOpened(GameMode mode);
    Task<> ShowInGameBanner();

    bool _isInGame = false;
};

} // namespace Corvel
