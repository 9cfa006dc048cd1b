/*
 * Builds the node trees of the rank-up screen and of its reward cards, and leaves in each view the
 * handles it will drive. The animator's clips reach their nodes by path, so the names Flyer, Base
 * and Next have to match between the clips and the tree. Flyer holds the whole badge, stars
 * included, so that the sender on it can carry everything off in one piece while the Badge node
 * around it stays put. Siblings are added from back to front: the dimmer, the way on, the glow,
 * then the content.
 */
#include "meta/missions/xproad/XPRoadRankUpScreen.h"

#include "engine/animation/Animator.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "meta/missions/xproad/XPRoadBadgeView.h"
#include "meta/missions/xproad/XPRoadProgressView.h"
#include "meta/missions/xproad/XPRoadTransition.h"
#include "ui/kit/Kit.h"
#include "ui/widgets/NoThanksView.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float BadgeSize = 300.f;
constexpr float BadgeDefaultY = 120.f;
constexpr float BadgePrizeY = 200.f;
constexpr float ImpactHaptic = 7.f;
constexpr float LightHaptic = 18.f;

/// The old badge grows, trembles and gives way to the new rank's; a new star of the same rank is a shorter pulse.
AnimatorController BadgeStates() {
    // In RankUp the old badge collapses between 1.1 and 1.3 s and the new one starts to grow at
    // 1.2 s, so for 0.1 s both are in view and the place is not empty. OnRanked comes at 1.5 s, at
    // the peak of the overshoot, and the badge settles at 1.7 s. RankUpLocal overlaps from 0.4 to
    // 0.5 s and sends OnRanked at 0.8 s, once the badge has settled. Moving a key means moving the
    // events that go with it.
    return {
        .states = {
            {.name = "Idle"},
            {.name = "RankUp",
             .clip = {.tracks = {Animate::Scale("Flyer/Base", {{0.f, 1.f}, {0.7f, 1.15f}, {1.1f, 1.25f}, {1.3f, 0.f}}),
                                 Animate::RotateZ("Flyer/Base",
                                                  {{0.7f, 0.f}, {0.8f, -8.f}, {0.9f, 8.f}, {1.0f, -8.f}, {1.1f, 0.f}}),
                                 Animate::Scale("Flyer/Next", {{0.f, 0.f}, {1.2f, 0.f}, {1.5f, 1.2f}, {1.7f, 1.f}}),
                                 Animate::Alpha("Flyer/Next", {{0.f, 0.f}, {1.2f, 0.f}, {1.3f, 1.f}})},
                      .events = {{0.f, "HapticDuration", 1.1f},
                                 {1.3f, "HapticTrigger", ImpactHaptic},
                                 {1.5f, "OnRanked"},
                                 {1.5f, "HapticTriggerForStars", LightHaptic}}}},
            {.name = "RankUpLocal",
             .clip = {.tracks = {Animate::Scale("Flyer/Base", {{0.f, 1.f}, {0.3f, 1.2f}, {0.5f, 0.f}}),
                                 Animate::Scale("Flyer/Next", {{0.f, 0.f}, {0.4f, 0.f}, {0.6f, 1.15f}, {0.8f, 1.f}}),
                                 Animate::Alpha("Flyer/Next", {{0.f, 0.f}, {0.4f, 0.f}, {0.5f, 1.f}})},
                      .events = {{0.f, "HapticDuration", 0.5f},
                                 {0.8f, "OnRanked"},
                                 {0.8f, "HapticTriggerForStars", LightHaptic}}}},
        }};
}

// Stars burst outwards from a small circle for as long as the effect runs. At 40 a second, living
// 0.6 to 1 s, some 24 to 40 are alive at once. It does not start with its node, so the screen has
// to play it.
ParticleEffect Rush() {
    ParticleEffect effect{.duration = 1.f,
                          .loop = true,
                          .playOnEnable = false,
                          .unscaledTime = true,
                          .shape = ParticleShape::Circle(60.f),
                          .lifetime = {0.6f, 1.f},
                          .speed = {700.f, 1400.f},
                          .size = {24.f, 54.f},
                          .rotation = {0.f, 360.f},
                          .colorOverLife = OverLife::FadeOut()};
    effect.sprite = "star";
    effect.rateOverTime = {40.f, 40.f};
    return effect;
}

} // namespace

Ref<XPRoadRankUpScreen> XPRoadRankUpScreen::Build(Node& parent, Handle<XPRoadProgressView> progressView) {
    Draft root(parent, "RankUp");
    auto& screen = root->Add<XPRoadRankUpScreen>();
    Place(root).Fill();
    screen._progressView = std::move(progressView);
    screen._badgeDefaultY = BadgeDefaultY;
    screen._badgePrizeY = BadgePrizeY;

    const auto group = FadeGroup(root, "Screen").Fill();
    screen._screenGroup = group;
    Dimmer(group).Fill();
    const auto continueButton = NoThanksView::Build(group);
    continueButton->LabelText().SetTerm("TapToContinue");
    // The result is dereferenced unchecked, so the continue button must keep a descendant called
    // Background. Both keys press that same area.
    Node& area = *continueButton->Owner().Find("Background");
    PressOnEnter(area);
    PressOnEscape(area);
    RingAroundWords(area, continueButton->LabelText().Owner());
    screen._continueButton = continueButton;

    // Without a size of its own, this group is a point at the badge's resting centre, from which
    // the glow and the stars spread.
    const auto background = FadeGroup(group, "Background").Size(0.f).On(Anchor::Center, 0.f, BadgeDefaultY);
    screen._backgroundGroup = background;
    Glow(background, Theme::Gold, 1100.f).On(Anchor::Center);
    screen._backgroundRush = ParticleImage::Build(background, "Rush", Rush());

    Ribbon(group, "XPRoadRankUpTitle").Size(700.f, 150.f).At(Anchor::Top, 0.f, 300.f);

    const auto badge = Group(group, "Badge").Size(BadgeSize).On(Anchor::Center, 0.f, BadgeDefaultY);
    screen._badgeRect = badge;
    screen._animator = badge.Add<Animator>(BadgeStates());
    // The badge plays on unscaled time, as the particles do, so a paused or slowed game does not
    // hold up the celebration.
    screen._animator->SetUnscaledTime(true);
    screen._badgeMaterialAnimator = badge.Add<XPRoadBadgeMaterialAnimator>();
    const auto flyer = Group(badge, "Flyer").Fill();
    screen._badgeSender = flyer.Add<XPRoadTransitionSender>();
    // Next needs a group with opacity because the clips fade it in; Base is only scaled and
    // turned, so a plain group will do.
    const auto next = FadeGroup(flyer, "Next").Fill();
    GroundShadow(next, BadgeSize * 0.9f).On(Anchor::Bottom, 0.f, -12.f);
    // The white disc is 336 wide behind a coloured one of 300, which leaves a rim of 18 all round.
    // The pale disc over them is 240 wide and sits 15 higher, as a highlight.
    Disc(next, Colors::White, BadgeSize * 1.12f).On(Anchor::Center);
    screen._nextRankDisc = Disc(next, Tones::Neutral.face, BadgeSize).On(Anchor::Center);
    Disc(next, Colors::White.WithAlpha(0.22f), BadgeSize * 0.8f).On(Anchor::Center, 0.f, BadgeSize * 0.05f);
    screen._nextRankIcon = Icon(next, {}, BadgeSize * 0.62f).On(Anchor::Center);
    screen._previousRankContainer = Group(flyer, "Base").Fill();
    // The stars are beside Base and Next, not inside them, so they keep their size while the
    // badges swap, yet still travel with Flyer.
    const auto stars = Row(flyer, 4.f).On(Anchor::Bottom, 0.f, -30.f).Height(100.f);
    for (int i = 0; i < XPRoadBadgeView::MaxStars; ++i) {
        screen._stars.push_back(Icon(stars, "star", 100.f));
    }

    const auto labelSlot = Group(group, "Label").Size(600.f, 120.f).On(Anchor::Center, 0.f, BadgeDefaultY - 330.f);
    // The sender moves Mover and not the slot, so the label's place in the layout is untouched by
    // a transition.
    const auto labelMover = Group(labelSlot, "Mover").Fill();
    screen._labelSender = labelMover.Add<XPRoadTransitionSender>();
    const auto label = XPRoadRankLabelView::Build(labelMover);
    Place(label->Owner()).Fill();
    screen._rankLabel = label;
    screen._topPlayersText = Title(group, {}, Theme::BodyText).Size(900.f, 80.f).On(Anchor::Center, 0.f, -340.f);

    // Between the share of players above and the way on below, clear of both.
    screen._prizeContainer = Row(group, 28.f).On(Anchor::Center, 0.f, -520.f).Height(260.f);
    Ref<XPRoadRankUpScreen> built = root.Wake(screen);
    // Hidden until the road has steps to celebrate.
    built->Owner().SetActive(false);
    return built;
}

// A reward card: the currency's picture and its amount on a coloured card.
Ref<XPRoadPrizeView> XPRoadPrizeView::Build(Node& parent) {
    Draft root(parent, "Prize");
    auto& prize = root->Add<XPRoadPrizeView>();
    Place(root).Size(240.f, 260.f);
    // Opacity is on the root and the card one level down in Panel, so a card can be faded and its
    // panel moved independently.
    prize._group = root->Add<CanvasGroup>();
    const auto panel = Group(root, "Panel").Fill();
    prize._panel = panel;
    const auto card = Card(panel, Tones::Reward).Fill();
    prize._background = Box(card, Tones::Reward.face, Theme::Corner).Fill(Insets::All(10.f));
    prize._prizeIcon = Icon(card, {}, 150.f).On(Anchor::Center, 0.f, 30.f);
    prize._prizeText = Title(card, {}, Theme::HeadingText).Dock(Anchor::Bottom, 80.f, 12.f);
    return root.Wake(prize);
}

} // namespace Corvel
