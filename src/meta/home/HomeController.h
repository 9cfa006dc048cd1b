#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "ui/framework/UIOpenRequest.h"

namespace Corvel {

class HomeScreenView;

/// Why the home screen is opened.
enum class HomeOpeningOrigin {
    AppLaunch,
    LevelEnd,
    PartyMode,
    XpRoad,
    EventScreen,
    CharacterInfos,
    IntroScreen,
    LeaderboardScreen,
    Navbar,
    GameAbandonment,
    Debug,
};

/// Opens the home screen, and starts a match from it.
// TODO(meta/home): everything but the Play button
class HomeController final : public AsyncBehaviour, public IService {
public:
    void OnServiceInitialize() override {}

    void Open(HomeOpeningOrigin origin, UITransitionParamsPtr transitionParams = {});
    Task<Handle<HomeScreenView>> OpenAsync(HomeOpeningOrigin origin, UITransitionParamsPtr transitionParams = {});
};

} // namespace Corvel
