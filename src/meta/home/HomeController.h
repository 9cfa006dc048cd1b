#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "meta/home/HomeOpeningOrigin.h"
#include "ui/framework/UILease.h"
#include "ui/transitions/UITransition.h"

#include <string>

namespace Corvel {

class GameplayController;
class HomeScreenView;
class UIController;

/// Opens the home screen, and acts on what the player asks for there.
class HomeController final : public AsyncBehaviour, public IService {
public:
    /// The chapters home has been built with a button at either side. The screen keeps it here.
    bool HasMetaButtons = false;

    void OnServiceInitialize() override {}

    void Open(HomeOpeningOrigin origin, UITransitionParamsPtr transitionParams = {});
    /// Empty when nothing was opened.
    Task<Handle<HomeScreenView>> OpenAsync(HomeOpeningOrigin origin, UITransitionParamsPtr transitionParams = {});
    void DebugForceOpen() { Open(HomeOpeningOrigin::Debug); }

    void OnPlayClicked();
    /// Plays a video, and for it starts a match with a larger zone.
    void OnStartBiggerUse();
    void SetPlayBlocked(bool isBlocked);

private:
    void Initialize();
    bool IsStartUnderWay() const;
    void OnStartingGame();
    void OnGameStarted();
    void ShowStartBiggerVideo();
    void OnStartBiggerVideoEnded(bool success);

    template <class Popup>
    Task<> OpenHeaderPopup(std::string clickName);

    CachedService<GameplayController> _gameplay;
    CachedService<UIController> _ui;
    UILease _playBlock;
    bool _isInitialized = false;
    bool _startRVPending = false;
};

} // namespace Corvel
