/*
 * Announces unlocked skins one at a time from a queue of mission descriptions. An unlock adds its
 * text and, if nothing is playing, queues the view with the notification controller. Once played,
 * CheckNextNotification takes one text, shows it through the alternative presenter or the chest
 * banner, and is called again when that ends. An empty queue completes the notification.
 */
#include "gameplay/hud/notifications/GameplaySkinNotificationView.h"

#include "appservices/haptics/HapticGroups.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/light/LightPresenters.h"
#include "gameplay/match/notifications/GameplayNotificationController.h"
#include "meta/missions/RareSkinsUnlockManager.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/components/UIFeedback.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

// The banner is placed by its centre: 640 / 2 = 320, plus the margin, puts it just inside the left
// edge, and the negative just outside.
constexpr float ContentInX = ChestBanner::Size.x / 2.f + Kit::Theme::Margin;
constexpr float ContentOutX = -ContentInX;

} // namespace

Ref<GameplaySkinNotificationView> GameplaySkinNotificationView::Build(Node& parent) {
    auto& view = Kit::Group(parent, "SkinNotification").Add<GameplaySkinNotificationView>();
    view._parent = view.Owner();
    view._banner.Build(view.Owner());
    view._banner.Root().SetActive(false);
    view._altPresenter = LightSkinNotificationView::Build(view.Owner());
    return view;
}

void GameplaySkinNotificationView::Activate() {
    _skins->OnSkinUnlocked.Subscribe(this, &GameplaySkinNotificationView::OnSkinUnlocked);
}

void GameplaySkinNotificationView::Deactivate() {
    if (const auto& skins = _skins.TryGet()) {
        skins->OnSkinUnlocked.UnsubscribeAll(this);
    }
    _queue.clear();
    _banner.Stop();
    _banner.Root().SetActive(false);
    _altPresenter->Cancel();
    // The queue has been emptied and the presenter cancelled without a callback, so a notification
    // in progress has to be completed here.
    if (IsPlaying()) {
        OnComplete();
    }
}

void GameplaySkinNotificationView::OnSkinUnlocked(const Handle<SkinModel>& skin) {
    const auto missions = ServiceController::TryGet<RareSkinsUnlockManager>();
    // A skin that no mission unlocks is not announced, nor is any skin while the mission service
    // is absent.
    if (const auto mission = missions ? missions->GetMissionForSkin(skin->Id()) : nullptr) {
        Announce(mission->Description());
    }
}

void GameplaySkinNotificationView::Announce(std::string description) {
    _queue.push_back(std::move(description));
    // During play the new text needs no further queueing, as CheckNextNotification reaches it when
    // the current one ends.
    if (!IsPlaying()) {
        Controller->Enqueue(*this);
    }
}

void GameplaySkinNotificationView::Play() {
    GameplayNotificationView::Play();
    CheckNextNotification();
}

void GameplaySkinNotificationView::CheckNextNotification() {
    _banner.Root().SetActive(false);
    if (_queue.empty()) {
        OnComplete();
        return;
    }
    // The text is moved out before the pop destroys its entry, because the calls below take a view
    // of it.
    const std::string description = std::move(_queue.front());
    _queue.pop_front();
    UIFeedback::Play(HapticGroups::Unlock);
    if (_altPresenter->ShouldPresent()) {
        _altPresenter->Show(description, WhileAlive(this, [this] { CheckNextNotification(); }));
    } else {
        ShowChestNotification(description);
    }
}

void GameplaySkinNotificationView::ShowChestNotification(std::string_view description) {
    _banner.Root().SetActive(true);
    RectTransform& rect = RectTransform::Of(_banner.Root());
    // The banner's own sequence lasts 1.9, so the slide-out runs from 1.9 to 2.1, and the next
    // text is looked for after that.
    _banner.Play(description)
        .Insert(0.f, Tween::AnchoredMoveX(rect, ContentInX, 0.4f).From(ContentOutX).Ease(Ease::OutBack))
        .Insert(ChestBanner::Seconds, Tween::AnchoredMoveX(rect, ContentOutX, 0.2f).Ease(Ease::InBack))
        .OnComplete(this, [this] { CheckNextNotification(); });
}

} // namespace Corvel
