/*
 * Turns skin unlocks and finished missions into queued notifications and slides them in from the
 * left, one at a time. Enqueue starts the ShowQueued coroutine if none is pending; that loop picks
 * the view for each entry's type and awaits Present. A view signals its end by clearing its
 * showing flag, and the controller then fades it out. Pausing fades the whole group and holds the
 * loop before its next entry.
 */
#include "gameplay/hud/reskin/ReskinNotificationController.h"

#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/notifications/ChestBanner.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/RareSkinsUnlockManager.h"
#include "meta/missions/WeeklyMissionsController.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/kit/Kit.h"

#include <algorithm>

namespace Corvel {

namespace {

// Half the width plus the margin puts a view's left edge one margin inside the screen. With a
// width of 400 and a margin of 20 this is 220: at rest the view spans 20 to 420, and from -220 it
// starts at -420 to -20, fully outside.
constexpr float InX = ChestBanner::Size.x / 2.f + Kit::Theme::Margin;
constexpr float FadeSeconds = 0.1f;
constexpr float SlideSeconds = 0.2f;
constexpr float PauseFadeSeconds = 0.2f;

} // namespace

Ref<ReskinNotificationController> ReskinNotificationController::Build(Node& parent) {
    Draft root(parent, "Notifications");
    auto& controller = Kit::Place(root).Fill().Add<ReskinNotificationController>();
    controller._canvasGroup = root->Add<CanvasGroup>();
    // ShowQueued takes the first view whose type matches, so each type needs its entry here to be
    // shown.
    controller._views = {MissionNotificationView::Build(root), ChestNotificationView::Build(root)};
    return root.Wake(controller);
}

void ReskinNotificationController::OnEnable() {
    if (const auto& skins = _skins.TryGet()) {
        skins->OnSkinUnlocked.Subscribe(this, &ReskinNotificationController::OnSkinUnlocked);
    }
    if (const auto& missions = _missions.TryGet()) {
        missions->OnMissionComplete.Subscribe(this, &ReskinNotificationController::OnMissionCompleted);
    }
}

void ReskinNotificationController::OnDisable() {
    if (const auto& skins = _skins.TryGet()) {
        skins->OnSkinUnlocked.UnsubscribeAll(this);
    }
    if (const auto& missions = _missions.TryGet()) {
        missions->OnMissionComplete.UnsubscribeAll(this);
    }
}

void ReskinNotificationController::OnSkinUnlocked(const Handle<SkinModel>& skin) {
    const auto rareSkins = ServiceController::TryGet<RareSkinsUnlockManager>();
    // Only skins tied to a rare-skin mission are announced; a missing manager or mission ends the
    // handler quietly.
    if (const auto mission = rareSkins ? rareSkins->GetMissionForSkin(skin->Id()) : nullptr) {
        Enqueue({MatchNotificationType::ClassicChest, mission->Description()});
    }
}

void ReskinNotificationController::OnMissionCompleted(const Handle<MissionInstanceModel>& mission) {
    Enqueue({MatchNotificationType::MissionCompleted, mission->GetDescription(), mission->Icon()});
}

void ReskinNotificationController::SetPaused(bool isPaused) {
    _isPaused = isPaused;
    // The previous pause fade is stopped so that a fast pause and resume do not pull the alpha
    // both ways. This group is the controller's own, apart from the views' groups that Present
    // fades.
    Tween::KillAll(*_canvasGroup);
    Tween::Fade(*_canvasGroup, isPaused ? 0.f : 1.f, PauseFadeSeconds);
}

void ReskinNotificationController::Enqueue(MatchNotificationData data) {
    // The entry goes in before the check, because a newly started loop ends at once on an empty
    // queue and a running one finds the entry by itself.
    _queue.push_back(std::move(data));
    if (!IsShowingNotification()) {
        _showing = ShowQueued(LifetimeToken());
    }
}

Task<> ReskinNotificationController::ShowQueued(CancellationToken token) {
    while (!_queue.empty()) {
        // The wait comes before the entry is taken, so that during a pause it stays in the queue.
        // A notification already on show is not held: its own time runs on while it is faded out.
        co_await WaitUntil([this] { return !_isPaused; }, token);
        const MatchNotificationData data = std::move(_queue.front());
        _queue.pop_front();
        const auto view = std::ranges::find_if(_views, [&data](const auto& each) { return each->Type() == data.Type; });
        // An entry whose type has no view is used up without being shown, and the loop goes on.
        if (view != _views.end()) {
            co_await Present(*view, data, token);
        }
    }
}

Task<> ReskinNotificationController::Present(Handle<ReskinNotificationView> view, MatchNotificationData data,
                                             CancellationToken token) {
    Node& node = view->Owner();
    CanvasGroup& group = *node.Get<CanvasGroup>();
    // The last fade-out is not awaited, so the same view may come up again while it still runs.
    // Left alone, it would keep lowering the alpha and switch the node off at its end.
    Tween::KillAll(group);
    Tween::KillAll(node);
    node.SetActive(true);
    Tween::Fade(group, 1.f, FadeSeconds).From(0.f);
    Tween::AnchoredMoveX(RectTransform::Of(node), InX, SlideSeconds).From(-InX).Ease(Ease::OutSine);
    // OnShow raises the flag that the next line waits on; called later, the wait would end at once
    // and the view would fade straight out.
    view->OnShow(data);
    co_await Wait::While([view] { return view->IsShowing(); }, token);
    Tween::Fade(group, 0.f, FadeSeconds).OnComplete(&node, [&node] { node.SetActive(false); });
}

} // namespace Corvel
