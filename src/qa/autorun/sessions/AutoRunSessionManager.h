#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"
#include "qa/autorun/sessions/AutoRunSessionGameplayDriver.h"
#include "qa/autorun/sessions/AutoRunSessionTemplate.h"

#include <memory>
#include <string>
#include <string_view>

namespace Corvel {

class AutoRunController;
class IGameModeController;
class UIController;
class UIPopupView;

/// Plays the selected session template once home has loaded after the restart that asked for it: each step in turn,
/// each phase in a performance context of its own, popups noted and closed on the way. A session that ends without
/// being cancelled writes its audit and quits the game.
class AutoRunSessionManager final : public Object {
public:
    static constexpr std::string_view MainMenuContext = "MainMenu";
    static constexpr std::string_view LevelEndContext = "LevelEnd";
    static constexpr std::string_view BonusGameplayContext = "BonusGame:gameplay";
    static constexpr std::string_view BonusRewardsContext = "BonusGame:rewards";

    explicit AutoRunSessionManager(Handle<AutoRunController> controller);

    /// Waits for home; the token ends the session.
    void Begin(CancellationToken token);
    void Dispose();

    bool IsStarted() const { return _started; }
    /// "Gameplay", or "Gameplay:" and the definition's name.
    static std::string GameplayContextOf(const AutoRunDefinitionData* seed);

private:
    void OnGameModeLoaded(const Handle<IGameModeController>& controller);
    Task<> RunTemplate(AutoRunSessionTemplate session);
    Task<> ExecuteStep(AutoRunSessionStep step);
    /// Continues through the level end of a match that ended on its own.
    Task<> PlayAndReturn(Task<bool> play);
    void RollContext(std::string_view label, int plannedDurationSeconds = 0, bool feedsDebuggerCore = false);
    std::shared_ptr<const AutoRunDefinitionData> ResolveSeed(const std::string& name) const;
    void Finalize();

    void EnablePopupWatch(bool autoDismiss, float delaySeconds);
    void DisablePopupWatch();
    void OnPopupOpened(const Handle<UIPopupView>& popup);
    Task<> DismissPopup(Handle<UIPopupView> popup, float delaySeconds);
    void OnBonusGameplayStartEnd(bool isStarting);

    Handle<AutoRunController> _controller;
    AutoRunSessionGameplayDriver _gameplayDriver;
    CancellationToken _token;
    bool _started = false;
    bool _subscribed = false;
    std::string _sessionName;
    std::string _currentContextLabel;
    Handle<UIController> _watchedUi;
    bool _autoDismissPopups = false;
    float _popupDismissDelaySeconds = 0.f;
};

} // namespace Corvel
