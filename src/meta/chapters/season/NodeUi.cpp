/*
 * Runs one node of the road. Setup picks the marker and decides from the indices whether a reward
 * may show; SetupReward reads that decision, so it has to come after Setup. Markers and the reward
 * bubble are created when first needed and from then on switched on and off. CheckVisibility
 * activates the node by its height, and the click subscription follows through OnEnable and
 * OnDisable.
 */
#include "meta/chapters/season/NodeUi.h"

#include "appservices/localization/LocalizationParametersController.h"
#include "core/assets/AssetLoadExtensions.h"
#include "core/services/ServiceController.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "meta/chapters/rewards/GenericChapterReward.h"
#include "meta/chapters/season/NodeRewardUi.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {

namespace {

constexpr float PopSeconds = 0.3f;
constexpr float PopStagger = 0.05f;
constexpr float PopDelay = 0.15f;
constexpr int ToastSortingOrder = 100;

} // namespace

// Both indices count from zero. With the player at 3, nodes 0 to 2 get the checkmark, node 3 gets
// a disc reading 4 and no reward, and nodes from 4 on get a disc and may show a reward.
void NodeUi::Setup(int nodeIdx, int playerCurrentIdx, bool isStadium) {
    _index = nodeIdx;
    if (isStadium) {
        Owner().SetName("NodeUi_Stadium");
        // The disc and its number are created together, so testing the disc covers both handles.
        if (_base) {
            _base->Owner().SetActive(false);
            _indicator->Owner().SetActive(false);
        }
        if (_checkmark) {
            _checkmark->Owner().SetActive(false);
        }
        _rewardShouldShow = false;
        return;
    }
    Owner().SetName("NodeUi_" + std::to_string(_index));
    // Strictly ahead: the player's own node gets no reward bubble.
    _rewardShouldShow = playerCurrentIdx < _index;
    if (_index < playerCurrentIdx) {
        // Built once; later calls find the handle set and only switch the marker on or off.
        if (!_checkmark) {
            Node& marker = BuildReachedMarker(_transform->Owner());
            marker.SetName("Checkmark");
            _checkmark = marker.Get<Image>();
        }
        if (_base) {
            _base->Owner().SetActive(false);
            _indicator->Owner().SetActive(false);
        }
        _checkmark->Owner().SetActive(true);
        return;
    }
    if (!_base) {
        Node& marker = BuildUnreachedMarker(_transform->Owner());
        marker.SetName("Base");
        _base = marker.Get<Image>();
        // Depends on the marker's layout: its first child is the face, and the number's label lies
        // under that.
        _indicator = marker.Child(0).GetInChildren<Label>(Search::IncludeInactive);
    }
    _base->Owner().SetActive(true);
    _indicator->SetText(std::to_string(_index + 1));
    _indicator->Owner().SetActive(true);
    if (_checkmark) {
        _checkmark->Owner().SetActive(false);
    }
}

bool NodeUi::IsReached() const {
    // Asks for the checkmark's own state, so a node that CheckVisibility has hidden still reports
    // whether it was reached.
    return _checkmark && _checkmark->Owner().ActiveSelf();
}

Task<> NodeUi::SetupReward(Ref<GenericChapterReward> reward, bool flippedBackground, bool upcomingReward,
                           int currentPlayerLevel) {
    // Clears the flag itself, so the bubble stays hidden on further calls until Setup allows it
    // again.
    if (!reward || reward->Type() == RewardType::Nothing) {
        _rewardShouldShow = false;
    }
    if (!_rewardShouldShow) {
        if (_rewardUi) {
            _rewardUi->Owner().SetActive(false);
        }
        co_return;
    }
    // Only the first bubble needs the template loaded; once it exists, a call goes on to the
    // animation without waiting.
    if (!_rewardUi) {
        AssetHandle<TemplateAsset> handle =
            co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(_rewardUiPrefab, LifetimeToken());
        const Ref<NodeRewardUi> bubble = handle.Result()->Instantiate<NodeRewardUi>(_transform->Owner());
        AssetLoadExtensions::SafeRelease(handle);
        _rewardUi = bubble;
        if (_buttonView && IsActiveAndEnabled()) {
            _buttonView->Click.Unsubscribe(this, &NodeUi::OnNodeClicked);
        }
        _buttonView = bubble->ButtonView();
        _buttonView->Click.Subscribe(this, &NodeUi::OnNodeClicked);
    }
    Node& bubble = _rewardUi->Owner();
    bubble.SetActive(true);
    bubble.SetLocalScale(Vector3(0.f));
    // Tweens left from an earlier call are ended before the new one starts, so two of them do not
    // drive the same scale.
    Tween::KillAll(bubble);
    // Bubbles pop up one after another, away from the player: for index 7 and player level 4 the
    // delay is 3 * 0.05 + 0.15 = 0.3 seconds.
    Tween::Scale(bubble, 1.f, PopSeconds)
        .Ease(Ease::OutBack)
        .Delay(static_cast<float>(_index - currentPlayerLevel) * PopStagger + PopDelay);
    _rewardUi->Setup(reward, flippedBackground, upcomingReward);
}

void NodeUi::SetupAnchors(Vector3 bottomAnchor, Vector3 topAnchor) {
    // Only the heights are kept, as plain numbers. They must be in the same space as the node's
    // Position, and be passed again if the band moves.
    _bottomAnchor = bottomAnchor.y;
    _topAnchor = topAnchor.y;
}

void NodeUi::CheckVisibility() {
    const float y = Owner().Position().y;
    // Both limits belong to the band. Before SetupAnchors both are 0, so practically no node would
    // count as visible.
    const bool visible = _bottomAnchor <= y && y <= _topAnchor;
    // A node switched off here comes back only through another call, so the caller has to go on
    // checking inactive nodes as well.
    if (Owner().ActiveSelf() != visible) {
        Owner().SetActive(visible);
    }
}

void NodeUi::OnEnable() {
    if (_buttonView) {
        _buttonView->Click.Subscribe(this, &NodeUi::OnNodeClicked);
    }
}

void NodeUi::OnDisable() {
    if (_buttonView) {
        _buttonView->Click.Unsubscribe(this, &NodeUi::OnNodeClicked);
    }
}

void NodeUi::OnNodeClicked() {
    // The parameter is set before the toast is shown, so a text that uses it gets this node's
    // number: index 4 gives 5.
    ServiceController::Get<LocalizationParametersController>()->SetParameter("SEASON_REWARD_LEVEL",
                                                                             std::to_string(_index + 1));
    ServiceController::Get<ToastController>()->ShowLocalizedToast("Chapters/reward_lock_toast", "", 0.f,
                                                                  ToastSortingOrder);
}

} // namespace Corvel
