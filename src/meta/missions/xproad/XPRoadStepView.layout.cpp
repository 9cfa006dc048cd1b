#include "meta/missions/xproad/XPRoadStepView.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "meta/missions/xproad/XPRoadBadgeView.h"
#include "meta/missions/xproad/XPRoadTransition.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float BadgeSize = 170.f;
/// Where the road's bar runs, from the list's left edge; the badges sit on it.
constexpr float BadgeX = 150.f;
constexpr float LabelLeft = 280.f;
constexpr float LabelHeight = 104.f;
constexpr float FactsHeight = 112.f;
constexpr float ShineRest = 500.f;
/// The locked block's margin around the texts, and its own from the screen's right edge.
constexpr float OverlayPadding = 24.f;
constexpr float RightInset = Theme::Margin;
/// The lock of a locked step, in its block's lower right corner.
constexpr float TailSize = 96.f;
constexpr float TailInset = 24.f;

} // namespace

Ref<XPRoadStepView> XPRoadStepView::Build(Node& parent) {
    Draft root(parent, "XP Step");
    auto& step = root->Add<XPRoadStepView>();
    Place(root).Height(Height);

    step._effects = Group(root, "Effects").Size(BadgeSize).At(Anchor::Left, BadgeX - BadgeSize / 2.f, 0.f).Hidden();
    Glow(*step._effects, Theme::Gold, BadgeSize * 1.9f).On(Anchor::Center);

    const auto badgeSlot = Group(root, "BadgeSlot").Size(BadgeSize).At(Anchor::Left, BadgeX - BadgeSize / 2.f, 0.f);
    // The movers fill their slots, so that where they rest does not depend on when the layout ran.
    const auto badgeMover = Group(badgeSlot, "Mover").Fill();
    step._badgeReceiver = badgeMover.Add<XPRoadTransitionReceiver>();
    const auto badge = XPRoadBadgeView::Build(badgeMover, BadgeSize);
    Place(badge->Owner()).Fill();
    step._badge = badge;

    // Behind the step's texts, which keep their own colours on it, and clear of the screen's edge.
    const auto overlay = Group(root, "Locked").Fill({.left = LabelLeft - OverlayPadding, .right = RightInset});
    step._overlay = overlay;
    Box(overlay, Theme::Ink.WithAlpha(0.5f), Theme::Corner).Fill();
    const auto tail = Group(overlay, "Tail").Size(TailSize).At(Anchor::BottomRight, TailInset, TailInset);
    step._overlayTail = tail;
    Disc(tail, Tones::Locked.shade, TailSize).On(Anchor::Center);
    Icon(tail, "lock", 64.f).On(Anchor::Center);

    const auto details = Group(root, "Details").Fill({.left = LabelLeft, .right = RightInset + OverlayPadding});
    const auto labelSlot = Group(details, "LabelSlot").Dock(Anchor::Top, LabelHeight, 52.f);
    const auto labelMover = Group(labelSlot, "Mover").Fill();
    step._labelReceiver = labelMover.Add<XPRoadTransitionReceiver>();
    const auto label = XPRoadRankLabelView::Build(labelMover);
    Place(label->Owner()).Fill();
    step._rankLabel = label;
    const auto shineClip = Group(labelMover, "Shine").Fill().Clip();
    step._shine =
        Box(shineClip, Colors::White.WithAlpha(0.45f), 0.f).Size(60.f, 220.f).On(Anchor::Center, -ShineRest, 0.f);

    // The facts end before the lock's place, where a long share of players would run under it. They take the room
    // down to the step's foot, so that a share that would shrink on one line ("Top 79% ng mga manlalaro") reads on two.
    const auto facts = Row(details, 20.f)
                           .Dock(Anchor::Top, FactsHeight, 52.f + LabelHeight + 16.f)
                           .Pad({.right = TailInset + TailSize - OverlayPadding + Theme::Gap})
                           .Align(Anchor::Left);
    const auto xp = Pill(facts, "xp", {}, 70.f).Width(260.f);
    step._totalXpText = xp.label;
    step._topPlayersText = Title(facts, {}, Theme::BodyText).Align(Anchor::Left).Grow();
    step._topPlayersText->SetWrapping(true);
    step._topPlayersText->SetWrapsBelow(Theme::SmallText);
    step._topPlayersText->SetBalancedLines(true);

    return root.Wake(step);
}

} // namespace Corvel
