/*
 * Shows the missions completed in a match as a stack of cards and steps through them. Show builds
 * one item per mission and starts ShowAsync, which waits, fades the view in and hands over to
 * StepAsync, where every round moves all items one place forward. An item keeps no place number:
 * its scale tells Move whether it comes forward or leaves. Hide and OnDisable both cancel the
 * running sequence.
 */
#include "meta/missions/weekly/MissionsLevelEndView.h"

#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "meta/missions/MissionInstanceModel.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float ShowScale = 0.85f;
constexpr float FadeSeconds = 0.2f;
constexpr float LeaveScale = 1.2f;
constexpr float LeaveHeight = 10.f;
constexpr float SliderStart = 0.9f;
constexpr float SliderDelay = 0.15f;
constexpr float CheckmarkScale = 3.f;
constexpr float CheckmarkDelay = 0.4f;

} // namespace

void MissionsLevelEndItemView::SetData(const MissionInstanceModel& mission, int index) {
    const Ref<Sprite> icon = mission.Icon();
    _icon->SetEnabled(static_cast<bool>(icon));
    _icon->SetSprite(icon);
    _title->SetText(mission.GetDescription());
    // Every mission here is complete, so it reads its target on both sides.
    _target->SetText(fmt::format("{0}/{1}", mission.TargetActual(), mission.TargetActual()));
    _progress->SetFillAmount(1.f);
    _checkmark->SetColor(_checkmark->GetColor().WithAlpha(0.f));
    // Counting from 1 puts even the first item one step back, so the first Move can bring it
    // forward. Index 0 starts at alpha 0.7, scale 0.95 and 8.5 down; index 1 at 0.4, 0.9 and 17
    // down.
    const auto k = static_cast<float>(index + 1);
    _canvasGroup->SetAlpha(1.f - StepAlpha * k);
    Node& item = Owner();
    item.SetLocalScale(Vector3(1.f - StepScale * k));
    // The drop is taken from where the item stands, so a second SetData on the same item would
    // lower it again.
    item.SetLocalPosition(Vector3(0.f, item.LocalPosition().y - StepHeight * k, 0.f));
}

void MissionsLevelEndItemView::Move() {
    Node& item = Owner();
    // Full scale means the item is already in front, so it leaves. Later rounds take this branch
    // again at scale 1.2 and aim for the values it already has.
    if (item.LocalScale().x >= 1.f) {
        Tween::Fade(*_canvasGroup, 0.f, FadeSeconds).Ease(Ease::InOutSine);
        Tween::Scale(item, LeaveScale, FadeSeconds).Ease(Ease::InOutSine);
        Tween::LocalMove(item, Vector3(0.f, LeaveHeight, 0.f), FadeSeconds).Ease(Ease::InOutSine);
        return;
    }
    // The targets build on the current values, so the previous move must be over. It takes 0.6
    // seconds at most, tick included, against 2 seconds between rounds.
    Tween::Fade(*_canvasGroup, _canvasGroup->Alpha() + StepAlpha, FadeSeconds).Ease(Ease::InOutSine);
    Tween::Scale(item, item.LocalScale() + Vector3(StepScale), FadeSeconds).Ease(Ease::InOutSine);
    Tween::LocalMoveY(item, item.LocalPosition().y + StepHeight, FadeSeconds).Ease(Ease::InOutSine);
    // The bar drops to 0.9 and is full again after 0.35 seconds, just before the tick starts at
    // 0.4.
    _progress->SetFillAmount(SliderStart);
    Tween::Fill(*_progress, 1.f, FadeSeconds).Delay(SliderDelay);
    Node& checkmark = _checkmark->Owner();
    checkmark.SetLocalScale(Vector3(CheckmarkScale));
    _checkmark->SetColor(_checkmark->GetColor().WithAlpha(0.f));
    Tween::Scale(checkmark, 1.f, FadeSeconds).Delay(CheckmarkDelay).Ease(Ease::OutBack);
    Tween::Fade(*_checkmark, 1.f, FadeSeconds).Delay(CheckmarkDelay).Ease(Ease::InOutSine);
}

void MissionsLevelEndView::OnWake() {
    Initialize();
}

void MissionsLevelEndView::Initialize() {
    if (_isInitialized) {
        return;
    }
    // Set before the node is switched off, because that can run OnDisable, which calls Initialize
    // again.
    _isInitialized = true;
    Owner().SetActive(false);
}

void MissionsLevelEndView::OnDisable() {
    Initialize();
    _stepping.Cancel();
}

void MissionsLevelEndView::Show(std::vector<Ref<MissionInstanceModel>> missions) {
    // Uses up the one-time hiding first; otherwise a first wake caused by SetActive below would
    // hide the view again.
    Initialize();
    Node& view = Owner();
    view.SetActive(true);
    view.SetLocalScale(Vector3(ShowScale));
    _canvasGroup->SetAlpha(0.f);
    Clear();
    for (size_t i = 0; i < missions.size(); ++i) {
        const auto item = MissionsLevelEndItemView::Build(*_items);
        item->Owner().SetActive(true);
        item->SetData(*missions[i], static_cast<int>(i));
        // Later items lie behind earlier ones.
        item->Owner().SetAsFirstSibling();
        _missionItems.emplace_back(item);
    }
    ShowAsync(_stepping.Restart(LifetimeToken())).Forget();
}

Task<> MissionsLevelEndView::ShowAsync(CancellationToken token) {
    co_await Wait::UnscaledSeconds(ShowDelaySeconds, token);
    Tween::Fade(*_canvasGroup, 1.f, FadeSeconds).Ease(Ease::InOutSine);
    Tween::Scale(Owner(), 1.f, FadeSeconds).Ease(Ease::InOutSine);
    co_await StepAsync(token);
}

Task<> MissionsLevelEndView::StepAsync(CancellationToken token) {
    // One round per item. With three missions, the first comes forward in round one, the second
    // replaces it in round two and the third in round three; that last one stays until Hide.
    for (size_t round = 0; round < _missionItems.size(); ++round) {
        for (const auto& item : _missionItems) {
            if (item) {
                item->Move();
            }
        }
        co_await Wait::UnscaledSeconds(StepSeconds, token);
    }
}

void MissionsLevelEndView::Hide() {
    // Stops the stepping before the list it walks through is emptied.
    _stepping.Cancel();
    Clear();
    Owner().SetActive(false);
}

void MissionsLevelEndView::Clear() {
    for (const auto& item : _missionItems) {
        if (item) {
            Destroy(item->Owner());
        }
    }
    _missionItems.clear();
}

} // namespace Corvel
