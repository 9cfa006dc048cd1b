/*
 * Plays a portrait's highlight as two tweens side by side: a breath that scales it up and back,
 * and a hover that moves it to one side of its resting height, then to the other, and home. One
 * random duration drives both, so they end together, and the caller keeps the returned pair to
 * query or kill them.
 */
#include "characters/shop/items/ShopItemMotion.h"

#include "engine/canvas/RectTransform.h"
#include "engine/math/Random.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "utils/extensions/Transforms.h"

namespace Corvel {

namespace {

constexpr float MinSeconds = 1.3f;
constexpr float MaxSeconds = 1.5f;
constexpr float BreathScale = 1.03f;
constexpr float MinHover = 7.f;
constexpr float MaxHover = 9.f;

} // namespace

PortraitHighlight PortraitHighlight::Play(const Object* owner, RectTransform& portrait, Action onHoverEnd) {
    // The length of half a highlight: the breath takes two of these and the hover a half, a whole
    // and a half, so both last 2.6 to 3 seconds.
    const float seconds = Random::Cosmetic().Range(MinSeconds, MaxSeconds);
    Node& node = portrait.Owner();
    // Starts the breath from full size even if an earlier one left the portrait scaled.
    node.SetLocalScale(Vector3(1.f));
    PortraitHighlight highlight;
    highlight.Breath = Tween::Sequence()
                           .Append(Tween::Scale(node, BreathScale, seconds).Ease(Ease::InOutSine))
                           .Append(Tween::Scale(node, 1.f, seconds).Ease(Ease::InOutSine));

    const float rest = portrait.AnchoredPosition().y;
    // Decides whether the portrait first goes up or down.
    const float sign = Random::Cosmetic().Range(0, 2) == 0 ? 1.f : -1.f;
    const float amplitude = sign * Random::Cosmetic().Range(MinHover, MaxHover);
    Transforms::SetAnchoredY(portrait, rest);
    // With a rest of 100 and an amplitude of 8, y goes to 108, then 92, then back to 100. The
    // middle leg is twice as long and gets twice the time.
    highlight.Hover = Tween::Sequence()
                          .Append(Tween::AnchoredMoveY(portrait, rest + amplitude, seconds / 2.f).Ease(Ease::InOutSine))
                          .Append(Tween::AnchoredMoveY(portrait, rest - amplitude, seconds).Ease(Ease::InOutSine))
                          .Append(Tween::AnchoredMoveY(portrait, rest, seconds / 2.f).Ease(Ease::InOutSine));
    if (onHoverEnd) {
        highlight.Hover.OnComplete(owner, std::move(onHoverEnd));
    }
    return highlight;
}

void PortraitHighlight::Kill() {
    Breath.Kill();
    Hover.Kill();
}

} // namespace Corvel
