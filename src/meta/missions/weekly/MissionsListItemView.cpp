/*
 * Drives one mission row: SetData fills it from a mission or leaves it blank, a prompt can take
 * the place of the normal face, and a claim collapses it. Presses don't change the mission here;
 * they go out through the week's event bus or the mission's claim event, and the list then calls
 * OnClaimed and Complete. What is hidden, scaled and faded is the content node, not the row's own,
 * so the slot keeps its place. SetData begins by undoing whatever the last animation left on that
 * content.
 */
#include "meta/missions/weekly/MissionsListItemView.h"

#include "appservices/audio/AudioManager.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "meta/missions/MissionEventBus.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/MissionsStateModel.h"
#include "meta/missions/daily/MissionsV2IconsHolder.h"
#include "meta/missions/daily/MissionsV2RewardView.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "ui/components/buttons/UIButtonView.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float ButtonFadeSeconds = 0.15f;
constexpr float PromptGrowSeconds = 0.2f;
constexpr float CollapseSeconds = 0.2f;

} // namespace

void MissionsListItemView::PlaySound(std::string_view name) {
    AudioManager::TryPlay(name);
}

std::string MissionsListItemView::ProgressText(const MissionInstanceModel& mission) {
    return std::to_string(mission.CurrentVisual()) + " / " + std::to_string(mission.TargetVisual());
}

// Progress of 0.02 draws as 0.06, while 0.5 stays 0.5. SetData hides the fill at exactly zero, so
// the minimum shows only once there is some progress.
float MissionsListItemView::SliderValue(const MissionInstanceModel& mission) {
    return std::max(mission.ProgressVisual(), MinimumSliderValue);
}

void MissionsListItemView::OnWake() {
    _refreshButtonView->Click.Subscribe(this, &MissionsListItemView::OnReplacePressed);
    _replaceButton->Click.Subscribe(this, &MissionsListItemView::ConfirmReplace);
    _cancelButton->Click.Subscribe(this, &MissionsListItemView::CancelReplace);
    _claimButton->Click.Subscribe(this, &MissionsListItemView::OnClaimClicked);
    // A row without the ads service still works: IsRvAvailable then answers false and the swap
    // button stays hidden.
    if (const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>()) {
        ads->SubscribeOnRvLoadingComplete(this, [this](bool available) { UpdateReplaceButton(available, false); });
        ads->SubscribeOnRvNotAvailable(this, [this] { UpdateReplaceButton(false, false); });
    }
}

// Before SetData has given the row a mission, this call does nothing.
void MissionsListItemView::OnEnable() {
    UpdateReplaceButton(IsRvAvailable(), true);
}

// The ad callbacks capture this row, so they have to be taken off before it goes.
void MissionsListItemView::OnDispose() {
    if (const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>()) {
        ads->UnsubscribeOnRvLoadingComplete(this);
        ads->UnSubscribeOnRvNotAvailable(this);
    }
    if (_content) {
        Tween::KillAll(*_content);
    }
}

bool MissionsListItemView::IsRvAvailable() const {
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    return ads && ads->IsRvAvailable();
}

// Complete leaves the content at alpha 0 and scale 0.3, and sorting leaves it raised by a slot or
// more; all of that is put back here. The tweens go first, or one still running would write over
// the restored values.
void MissionsListItemView::Reset() {
    Tween::KillAll(*_content);
    _canvasGroup->SetAlpha(1.f);
    _content->SetLocalScale(1.f);
    _content->SetLocalPosition(Vector3(0.f));
    _content->SetActive(false);
}

// Also empties a slot: for a null or claimed mission the content stays hidden, though Mission()
// still returns what was passed. The mission is stored before UpdateReplaceButton is called, since
// that reads it.
void MissionsListItemView::SetData(const Handle<MissionInstanceModel>& mission, const Handle<MissionsStateModel>& week,
                                   int slotIndex) {
    Reset();
    _mission = mission;
    _week = week;
    _slotIndex = slotIndex;
    // OnClaimClicked latches this, so a reused row must clear it to take another claim.
    _claimed = false;
    if (!mission || mission->IsClaimed()) {
        return;
    }
    const bool completed = mission->IsCompleted();
    _content->SetActive(true);
    // The last mission may have left the replace prompt open, so the normal face is put back.
    _defaultState->SetActive(true);
    _replaceState->SetActive(false);
    _claimPanel->SetActive(completed);
    _defaultPanel->SetActive(!completed);
    _checkmark->Owner().SetActive(completed);
    _claimText->Owner().SetActive(completed);
    _claimButton->Owner().SetActive(completed);
    // OnClaimed switches the button off; a reused row with a completed mission needs it on again.
    if (const auto button = _claimButton->Owner().Get<Button>()) {
        button->SetInteractable(completed);
    }
    UpdateReplaceButton(IsRvAvailable(), true);

    // A missing prize is logged, and the row goes on to fill its icon, progress and text.
    if (const auto& prize = mission->PrizeCurrency()) {
        _prizeView->SetData(*prize);
        _prizeFrame->SetActive(true);
    } else {
        VandorLogger::LogError("Missions cannot have null prize currency", LogCategory::Missions);
    }
    if (const auto icons = ServiceController::TryGet<MissionsV2IconsHolder>()) {
        _icon->SetSprite(Art::Get(icons->GetMissionIcon(mission->Mission().Icon)));
    }
    const float progress = mission->ProgressVisual();
    _progressFill->SetFillAmount(SliderValue(*mission));
    _progressFill->Owner().SetActive(progress > 0.f);
    _progressText->SetText(ProgressText(*mission));
    _title->SetText(mission->GetDescription());
}

// `visible` says whether a video is ready; a completed mission hides the button whatever it says.
// Both the immediate and the faded way end alike: active at alpha 1, or inactive at alpha 0.
void MissionsListItemView::UpdateReplaceButton(bool visible, bool immediate) {
    if (!_mission) {
        return;
    }
    visible = visible && !_mission->IsCompleted();
    // A fade-out left running would switch the button off at its end, even after a newer call had
    // shown it.
    Tween::KillAll(*_refreshButtonCanvas);
    if (!Owner().ActiveInHierarchy() || immediate) {
        _refreshButton->SetActive(visible);
        _refreshButtonCanvas->SetAlpha(visible ? 1.f : 0.f);
        return;
    }
    if (visible) {
        _refreshButton->SetActive(true);
        Tween::Fade(*_refreshButtonCanvas, 1.f, ButtonFadeSeconds).Ease(Ease::OutCubic);
        return;
    }
    // Stays active until the fade ends, so that it can be seen going.
    Tween::Fade(*_refreshButtonCanvas, 0.f, ButtonFadeSeconds).Ease(Ease::OutCubic).OnComplete(this, [this] {
        _refreshButton->SetActive(false);
    });
}

// Only opens the prompt; nothing is replaced before ConfirmReplace. The list hears the slot index
// and scrolls to the row.
void MissionsListItemView::OnReplacePressed() {
    _defaultState->SetActive(false);
    _replaceState->SetActive(true);
    Node& cancel = _cancelButton->Owner();
    Node& replace = _replaceButton->Owner();
    cancel.SetLocalScale(0.f);
    replace.SetLocalScale(0.f);
    Tween::Scale(cancel, 1.f, PromptGrowSeconds).Ease(Ease::OutBack);
    Tween::Scale(replace, 1.f, PromptGrowSeconds).Ease(Ease::OutBack).Delay(0.1f);
    ReplacePressed.Raise(_slotIndex);
}

// Passes the row rather than the mission, so that a listener can reach both Mission() and
// ShowReplacedMission. Without a week nothing happens and the prompt stays open.
void MissionsListItemView::ConfirmReplace() {
    if (_week) {
        _week->EventBus()->FireMissionReplace(Handle<MissionsListItemView>(this));
    }
}

void MissionsListItemView::CancelReplace() {
    if (_defaultState) {
        _defaultState->SetActive(true);
    }
    if (_replaceState) {
        _replaceState->SetActive(false);
    }
}

// Title, bar and prize shrink away by 0.5 s, the row swells until 0.7 s and spins until 1 s.
// `updateView` runs then, while those three are at scale 0, so their change isn't seen; the prize
// is the last one back, at 1.5 s.
void MissionsListItemView::ShowReplacedMission(Action updateView) {
    CancelReplace();
    Node& row = *_content;
    Tween::KillAll(row);
    Tween::KillAll(_title->Owner());
    Tween::KillAll(*_progressBar);
    Tween::KillAll(*_prizeFrame);
    // A spin cut short would otherwise leave the row turned at the start of this one.
    row.SetLocalEulerAngles(Vector3(0.f));
    Tween::Sequence()
        .Insert(0.f, Tween::Scale(_title->Owner(), 0.f, 0.2f).Ease(Ease::InBack))
        .Insert(0.15f, Tween::Scale(*_progressBar, 0.f, 0.2f).Ease(Ease::InBack))
        .Insert(0.3f, Tween::Scale(*_prizeFrame, 0.f, 0.2f).Ease(Ease::InBack))
        .Insert(0.5f, Tween::Scale(row, 1.1f, 0.2f).Ease(Ease::OutBack))
        .InsertCallback(0.7f, this, [] { PlaySound("MissionReplace"); })
        .Insert(0.7f, Tween::Rotate(row, Vector3(0.f, 360.f, 0.f), 0.3f, RotateMode::Exact).Ease(Ease::InOutCirc))
        .InsertCallback(1.f, this,
                        [this, updateView] {
                            // 360 degrees looks the same as 0, and the next spin needs to start
                            // from 0.
                            _content->SetLocalEulerAngles(Vector3(0.f));
                            if (updateView) {
                                updateView();
                            }
                            // These start after `updateView`, because a SetData in there would
                            // kill tweens already begun on the content.
                            Tween::Scale(*_content, 1.f, 0.2f).Ease(Ease::OutBack).Unscaled();
                            Tween::Scale(_title->Owner(), 1.f, 0.2f).Ease(Ease::OutBack).Unscaled();
                            Tween::Scale(*_progressBar, 1.f, 0.2f).Ease(Ease::OutBack).Delay(0.15f).Unscaled();
                            Tween::Scale(*_prizeFrame, 1.f, 0.2f).Ease(Ease::OutBack).Delay(0.3f).Unscaled();
                        })
        .Unscaled()
        .Link(row);
}

// A second tap is dropped. The flag is set before the event fires, so a handler that leads back
// here finds the claim already taken.
void MissionsListItemView::OnClaimClicked() {
    if (_claimed || !_mission) {
        return;
    }
    _claimed = true;
    _mission->FireClaimEvent();
}

// The row stays in sight but takes no more taps while the list holds it before the collapse.
void MissionsListItemView::OnClaimed() {
    _claimText->Owner().SetActive(false);
    if (const auto button = _claimButton->Owner().Get<Button>()) {
        button->SetInteractable(false);
    }
}

// The shrink isn't awaited, as it lasts the same 0.2 s as the fade that is.
Task<> MissionsListItemView::Complete(CancellationToken token) {
    Tween::Scale(*_content, 0.3f, CollapseSeconds);
    co_await Tween::Fade(*_canvasGroup, 0.f, CollapseSeconds).Await(token);
    _content->SetActive(false);
}

} // namespace Corvel
