/*
 * Shows a chest's cost and card count, reports clicks with its rarity, and plays a hop as its
 * highlight. The highlight moves towards absolute positions based on the rest heights that Build
 * recorded, so repeated plays end at the same place.
 */
#include "characters/shop/items/ChestShopItem.h"

#include "characters/screens/CharacterInfosScreenView.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "ui/components/buttons/UIButtonView.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float HopSeconds = 0.15f;
constexpr float BubbleSeconds = 0.3f;

} // namespace

void ChestShopItem::OnEnable() {
    _button->Click.Subscribe(this, [this] { OnChestClicked.Raise(_rarity); });
}

void ChestShopItem::OnDisable() {
    _button->Click.UnsubscribeAll(this);
}

void ChestShopItem::Setup(int gemCost, int cardCount, bool isLegendary) {
    _costLabel->SetText(fmt::format("{}<sprite name=GE>", gemCost));
    _gainLabel->SetText(fmt::format("{}<size=70%>+</size>", cardCount));
    // Only a legendary chest has its rarity text replaced; the others keep the one given in Build.
    if (isLegendary) {
        _rarityLabel->SetText(
            CharacterInfosScreenView::FormatLegendaryLabel(Localization::Translate("CharacterPowers/cp_rarity_3")));
    }
}

bool ChestShopItem::CanHighlight() const {
    return Owner().ActiveInHierarchy();
}

void ChestShopItem::Highlight() {
    // Two hops of 0.3 seconds each, the second lower: 15 units up and back, then 10 up and back.
    RectTransform& chest = RectTransform::Of(*_chestIcon);
    Tween::Sequence()
        .Append(Tween::AnchoredMoveY(chest, _chestRestY + 15.f, HopSeconds))
        .Append(Tween::AnchoredMoveY(chest, _chestRestY, HopSeconds))
        .Append(Tween::AnchoredMoveY(chest, _chestRestY + 10.f, HopSeconds))
        .Append(Tween::AnchoredMoveY(chest, _chestRestY, HopSeconds))
        .Ease(Ease::InCubic);

    RectTransform& bubble = RectTransform::Of(*_cardsBubble);
    // The bubble's return waits 0.35 seconds, which is the outward delay of 0.05 plus its 0.3 of
    // movement, so the two tweens follow each other without overlapping. The vertical move keeps
    // the same times.
    Tween::Scale(*_cardsBubble, 1.1f, BubbleSeconds).Ease(Ease::OutCubic).Delay(0.05f);
    Tween::Scale(*_cardsBubble, 1.f, BubbleSeconds).Ease(Ease::InSine).Delay(0.35f);
    Tween::AnchoredMoveY(bubble, _bubbleRestY + 9.f, BubbleSeconds).Ease(Ease::OutCubic).Delay(0.05f);
    Tween::AnchoredMoveY(bubble, _bubbleRestY, BubbleSeconds).Ease(Ease::InSine).Delay(0.35f);

    Node& icon = *_chestIcon;
    // Squashes the chest alongside the hop. It touches only the scale, so it does not compete with
    // the position tweens, and it ends at exactly 1 after 0.65 seconds.
    Tween::Sequence()
        .Append(Tween::Scale(icon, {0.93f, 1.07f, 1.f}, 0.3f).Ease(Ease::InOutSine))
        .Append(Tween::Scale(icon, {1.03f, 0.97f, 1.f}, 0.1f).Ease(Ease::InOutSine))
        .Append(Tween::Scale(icon, {0.98f, 1.02f, 1.f}, 0.15f).Ease(Ease::InOutSine))
        .Append(Tween::Scale(icon, {1.f, 1.f, 1.f}, 0.1f).Ease(Ease::InOutSine));
}

} // namespace Corvel
