/*
 * Declares the match screen's view as a holder of handles to nodes, widgets and layouts, with the
 * lifecycle hooks that show, hide and refresh them. The public part gives out handles to single
 * widgets, so that other code can reach them without going through the screen's own logic. The
 * private state also keeps a fade and two flags, which carry work over from one hook to the next.
 */
#pragma once

#include "core/services/CachedService.h"
#include "core/signals/GameMode.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/IGameScreenView.h"
#include "gameplay/hud/texts/FlyingTextData.h"
#include "ui/framework/UIScreenView.h"

#include <vector>

namespace Corvel {

class Activable;
class Canvas;
class CanvasGroup;
class CollectToWinHudView;
class DeathNoticeView;
class FlyingTextController;
class GameplayCurrencyView;
class LevelProgressController;
class LinearLayout;
class RectTransform;
class ReskinNotificationController;

/// The screen over an offline match. It switches its widgets on and off together; each of them follows the match
/// itself.
class GameScreenView final : public UIScreenView, public IGameScreenView {
public:
    static Ref<GameScreenView> Build(Node& parent);
    static Ref<GameScreenView> BuildReskin(Node& parent);

    bool SuppressLiveNotifications() const override { return true; }
    bool SteersWithKeys() const override { return true; }
    Handle<Node> BreaktimeClock() const override { return _breaktimeClock; }
    /// The collect-to-win event's counter, which that event drives.
    const Handle<CollectToWinHudView>& CollectToWinHud() const { return _collectToWinHudView; }
    /// What ended the local player's run, where no revive is offered.
    const Handle<DeathNoticeView>& DeathNotice() const { return _deathNotice; }
    RectTransform& ScreenRect() const;

    /// For recording videos.
    void UAHideGamePlayUI(bool hide);

private:
    static GameScreenView& BuildShell(Node& root);
    void BuildCounters(Handle<ReskinNotificationController> notifications);

    void OnEnable() override;
    void OnDisable() override;
    void OnOpen() override;
    void OnClose() override;
    void OnClosed() override;
    void PrepareProgressBar();
    void PlacePauseButton() const;
    void OnFlyingTextTriggered(const FlyingTextData& data);
    void SetupCountersLayout();
    // This task and the next are started without being awaited, and are given the view's lifetime
    // token.
    Task<> FreezeCountersLayout(CancellationToken token);
    Task<> DeactivateNextFrame(CancellationToken token);
    void DeactivateEnableables();
    void HideGui(GameMode mode);
    void ShowGui(GameMode mode);

    // Opening expects this service and the next to be there, while closing asks through TryGet.
    CachedService<LevelProgressController> _progress;
    CachedService<FlyingTextController> _flyingTexts;
    Handle<CanvasGroup> _rootCanvasGroup;
    // HideGui turns it off once its fade has ended, and ShowGui turns it on again.
    Handle<Canvas> _gameplayUiCanvas;
    std::vector<Handle<Activable>> _enableables;
    // FreezeCountersLayout turns it on to measure the column and off afterwards.
    Handle<LinearLayout> _verticalLayoutLeft;
    Handle<Node> _currencySceneObjectLeft;
    Handle<GameplayCurrencyView> _currencyView;
    Handle<Node> _breaktimeClock;
    Handle<CollectToWinHudView> _collectToWinHudView;
    Handle<DeathNoticeView> _deathNotice;
    Handle<Node> _pauseButton;
    // Kept so that a new fade, ShowGui or OnClose can stop the one that is running.
    Tween _fade;
    // Set by the first opening and not cleared again, so it holds for the life of the view.
    bool _countersLayoutInitialized = false;
    // True from OnClosed until the widgets are switched off, by the task of the next frame or by a
    // reopening.
    bool _enableablesDeactivatePending = false;
};

} // namespace Corvel
