/*
 * Draws one racer from a model it shares with the controller and the screen. The view keeps a
 * pointer to that model and writes the count on display back into it, so the screen can sort the
 * bars by what the player sees at that moment. The model has to be set before the crown, the
 * running count or the model pointer is of use. Each frame the bar also moves towards the height
 * the screen has given it.
 */
#include "meta/events/killtowin/KillToWinPlayerView.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/FormatText.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "meta/events/killtowin/KillToWinConfig.h"
#include "meta/events/killtowin/KillToWinController.h"
#include "meta/events/killtowin/KillToWinModels.h"
#include "meta/world/ProfileController.h"
#include "ui/kit/parts/Plate.h"
#include "utils/collections/PseudoPool.h"

#include <algorithm>
#include <cstdlib>

namespace Corvel {

namespace {

constexpr float SecondsForWholeBar = 3.f;
constexpr float StartDelay = 0.2f;
constexpr float FollowRate = 10.f;
/// Spreads neighbouring pictures over the list of names.
constexpr int NameStride = 37;

// At least 1, because the counts are divided by it.
float Target() {
    return static_cast<float>(std::max(1, KillToWinController::Config().Kills));
}

} // namespace

// The pointer is kept, so the model has to outlive the view.
void KillToWinPlayerView::Initialize(KillToWinPlayerModel& model) {
    _model = &model;
    SetCrown(model.IsLocalPlayer());
    // Opponents jump to their real count. The local player keeps the count shown last, which is
    // where `Animate` starts from.
    if (!model.IsLocalPlayer()) {
        model.pseudoKillCount = model.killCount;
    }
    SetKillCount(model.pseudoKillCount);
    if (const auto plate = _slider.As<Kit::Plate>()) {
        plate->SetTone(Kit::Tone::From(model.color));
    } else {
        _slider->SetColor(model.color);
    }
    if (const auto profiles = ServiceController::TryGet<ProfileController>()) {
        _picture->SetSprite(profiles->GetProfilePictureById(model.pictureId));
    }
    if (!model.IsLocalPlayer()) {
        _name->SetText(NameOf(model));
    }
}

// With picture 4 and racer 2 the sum is 4 * 37 + 2 = 150, which in a list of 100 names gives index
// 50. `abs` is needed because a picture id can be negative, as `OwnPicture` is.
std::string KillToWinPlayerView::NameOf(const KillToWinPlayerModel& model) {
    // The racer's picture is drawn once and kept, and so its name stays with it from one look to the next.
    const std::vector<std::string>& names = PseudoPool::BotNames().Strings;
    if (names.empty()) {
        return {};
    }
    const auto index = static_cast<std::size_t>(std::abs(model.pictureId * NameStride + model.playerId));
    return names[index % names.size()];
}

void KillToWinPlayerView::SetKillCount(int count) const {
    _killCount->SetText(FormatText("{0}", count));
    _slider->SetFillAmount(static_cast<float>(count) / Target());
}

void KillToWinPlayerView::SetCrown(bool active) const {
    _crown->SetActive(active);
    // The local player's "You" tag gives way to the crown. An opponent's tag is left as built,
    // which is hidden.
    if (_model && _model->IsLocalPlayer()) {
        _you->SetActive(!active);
    }
}

void KillToWinPlayerView::Animate(int targetCount, Action onStart, Action onUpdate, Action onComplete, Ease ease) {
    _animation.Kill();
    const int shown = _model->pseudoKillCount;
    // The time grows with the kills to show: with a target of 30, going from 10 to 20 takes 10 /
    // 30 * 3 = 1 second. A target below the shown count gives a negative time, which is raised to
    // 0 for the tween.
    const float seconds = static_cast<float>(targetCount - shown) / Target() * SecondsForWholeBar;
    DelayCall(StartDelay, std::move(onStart));
    const auto step = [this, onUpdate](float value) {
        // Rounded, since a count that was divided by the target and multiplied again can land just
        // below the whole number.
        const int count = static_cast<int>(Math::Round(value * Target()));
        _killCount->SetText(FormatText("{0}", count));
        _slider->SetFillAmount(value);
        // Stored before `onUpdate`, whose caller sorts by this count.
        _model->pseudoKillCount = count;
        if (onUpdate) {
            onUpdate();
        }
    };
    _animation = Tween::Value(this, static_cast<float>(shown) / Target(), static_cast<float>(targetCount) / Target(),
                              std::max(0.f, seconds), step)
                     .Delay(StartDelay)
                     .Ease(ease)
                     .OnComplete(this, std::move(onComplete))
                     .Link(Owner());
}

void KillToWinPlayerView::OnUpdate() {
    RectTransform& rect = *Owner().Get<RectTransform>();
    Vector2 position = rect.AnchoredPosition();
    if (stick) {
        position.y = slotY;
    } else {
        // Covers a share of the remaining way: a sixth of it at 60 frames a second. The clamp
        // keeps a frame longer than 0.1 seconds from overshooting the slot.
        position.y += (slotY - position.y) * std::clamp(Time::Delta() * FollowRate, 0.f, 1.f);
    }
    rect.SetAnchoredPosition(position);
}

} // namespace Corvel
