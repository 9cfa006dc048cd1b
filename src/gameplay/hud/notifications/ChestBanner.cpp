/*
 * Builds a card with a chest, a text and a checkmark, and plays them as one timed sequence. Play
 * stops the previous run, sets the text and returns the sequence, so that the caller can add its
 * own movement to the same timeline.
 */
#include "gameplay/hud/notifications/ChestBanner.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float ChestX = 90.f;
constexpr float HopY = 70.f;
constexpr Vector3 Squashed{1.2f, 0.8f, 1.f};
constexpr Vector3 Stretched{0.8f, 1.2f, 1.f};
// When the chest starts to fall, not when it touches down: the drop takes 0.2, so it lands at 0.9.
// The checkmark starts to appear at the same moment as the fall.
constexpr float Landing = 0.7f;

} // namespace

void ChestBanner::Build(Node& parent) {
    const auto card = Card(parent, Tones::Special).Named("ChestBanner").Size(Size.x, Size.y).On(Anchor::Center);
    card->SetRaycastTarget(false);
    _root = card;
    _text = Title(card, {}, 42.f).Fill({176.f, 22.f, 24.f, 12.f}).Align(Anchor::Left);
    _text->SetWrapping(true);
    _chestRect = Icon(card, "chest", 124.f).On(Anchor::Left, ChestX);
    _checkmark = Symbol(card, "check", 60.f).On(Anchor::Left, ChestX + 46.f, -34.f).Tint(Tones::Go.face);
}

Tween ChestBanner::Play(std::string_view text) {
    Stop();
    _text->SetText(text);
    Node& chest = _chestRect->Owner();
    // The chest squashes until 0.2, rises until 0.45, falls from 0.7 and settles from 1.0. The
    // closing tweens set height, tilt and scale outright, so a run ends in the resting pose even
    // if the one before was stopped halfway.
    _sequence = Tween::Sequence()
                    .Insert(0.f, Tween::Scale(chest, Squashed, 0.2f))
                    .Insert(0.2f, Tween::AnchoredMoveY(*_chestRect, HopY, 0.25f).From(0.f))
                    .Insert(0.2f, Tween::LocalRotate(chest, Vector3(0.f, 0.f, -15.f), 0.25f))
                    .Insert(0.2f, Tween::Scale(chest, Stretched, 0.35f))
                    .Insert(0.45f, Tween::LocalRotate(chest, Vector3(0.f), 0.25f))
                    .Insert(Landing, Tween::Scale(chest, Squashed, 0.2f).Ease(Ease::InExpo))
                    .Insert(Landing, Tween::AnchoredMoveY(*_chestRect, 0.f, 0.2f).Ease(Ease::InExpo))
                    .Insert(Landing, Tween::Scale(_checkmark->Owner(), 1.f, 0.3f).From(2.f).Ease(Ease::OutBack))
                    .Insert(Landing, Tween::Fade(*_checkmark, 1.f, 0.3f).From(0.f))
                    .Insert(1.f, Tween::Scale(chest, 1.f, 0.2f).Ease(Ease::OutBack));
    // The last tween ends at 1.0 + 0.2 = 1.2, so 0.7 of waiting is added to fill the 1.9 of
    // `Seconds`.
    return _sequence.AppendInterval(Seconds - _sequence.Duration());
}

} // namespace Corvel
