#include "meta/missions/XPRoadMainMenuButton.h"

#include "engine/animation/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float CardSide = 150.f;
/// As wide as the card, whose edges it keeps to: the card stands a margin from the screen's edge.
constexpr float BarWidth = CardSide;
/// The rank's badge, in the middle of the card's face above its lip.
constexpr float IconSide = 104.f;
constexpr float IconLift = 5.f;
constexpr float BarHeight = 48.f;
/// The rank's name stands over the card, wider than it: a sea creature's name and its step are longer than a card
/// holds at a size that reads in most languages. The step's numeral stays on its name's line, so a long name of one
/// word needs the whole width ("Ποσειδώνας III"); names of two words take a second line rather than shrink past the
/// least that reads. Event buttons stand beneath the bar, the country's name beside the card; over it the sky is free.
constexpr float NameWidth = 296.f;
constexpr float NameHeight = 92.f;
/// The badge of steps waiting sits on the card's corner, half over its edge.
constexpr float BadgeSide = 56.f;
constexpr float BadgeInset = 8.f;
/// Clear of the badge, which reaches above the card.
constexpr float NameLift = BadgeSide / 2.f - BadgeInset + 6.f + NameHeight / 2.f;
/// Inwards, so that the name's widest line stays clear of the screen's edge, which lies a margin beyond the card's.
constexpr float NameClearance = 12.f;
constexpr float NameInwards = (NameWidth - CardSide) / 2.f - Theme::Margin + NameClearance;

/// The XP that comes home from the match: it bursts from the home screen and sweeps to the button's XP icon.
ParticleEffect XpFlight() {
    ParticleEffect effect{.duration = 0.4f,
                          .playOnEnable = false,
                          .unscaledTime = true,
                          .space = ParticleSpace::World,
                          .shape = ParticleShape::Circle(60.f),
                          .lifetime = {0.8f, 1.1f},
                          .speed = {300.f, 900.f},
                          .size = {56.f, 72.f},
                          .drag = 4.f,
                          .sizeOverLife = {{0.f, 0.3f}, {0.15f, 1.f}, {1.f, 0.6f}}};
    effect.sprite = "xp";
    return effect;
}

ParticleEffect Sparkle() {
    ParticleEffect effect{.duration = 0.4f,
                          .loop = true,
                          .playOnEnable = false,
                          .unscaledTime = true,
                          .shape = ParticleShape::Circle(20.f),
                          .lifetime = {0.3f, 0.5f},
                          .speed = {120.f, 260.f},
                          .size = {20.f, 34.f}};
    effect.sprite = "star";
    effect.rateOverTime = {20.f, 20.f};
    return effect;
}

/// The rank's name, or "Claim!" while steps wait: over the card, its last line nearest to it.
Widget<Label> Name(Node& face, const Caption& caption) {
    const auto name =
        Title(face, caption, Theme::SmallText).Size(NameWidth, NameHeight).On(Anchor::Top, -NameInwards, NameLift);
    name->SetAlignment(TextAlign::Bottom);
    name->SetWrapping(true);
    name->SetWrapsBelow(Theme::LeastText);
    name->SetBalancedLines(true);
    return name;
}

AnimatorController ButtonStates() {
    return {.states = {
                {.name = "Idle"},
                {.name = "Claimable",
                 .when = {When::On(XPRoadMainMenuButton::ActiveParameter)},
                 .clip = {.loop = true,
                          .tracks = {Animate::Scale("Card", {{0.f, 1.f}, {0.4f, 1.06f}, {0.8f, 1.f}, {1.6f, 1.f}})}}},
            }};
}

AnimatorController IconStates() {
    return {.states = {
                {.name = "Idle"},
                {.name = "Collecting",
                 .when = {When::On(XPRoadMainMenuButton::CollectingParameter)},
                 .clip = {.loop = true, .tracks = {Animate::Scale("", {{0.f, 1.f}, {0.1f, 1.25f}, {0.25f, 1.f}})}}},
            }};
}

} // namespace

Ref<XPRoadMainMenuButton> XPRoadMainMenuButton::Build(Node& parent) {
    Draft root(parent, "XpRoad");
    auto& button = root->Add<XPRoadMainMenuButton>();
    Place(root).Fill();
    const auto face = Group(root, "Face").Fill();
    button._root = face;
    button._animator = face.Add<Animator>(ButtonStates());

    const auto glow = FadeGroup(face, "ClaimGlow").Size(0.f).On(Anchor::Center).Hidden();
    Glow(glow, Theme::Gold, CardSide * 2.f).On(Anchor::Center);
    button._claimGlow = glow;

    const auto card = Group(face, "Card").Fill();
    button._borderImage = Box(card, Tones::Neutral.shade, Theme::SmallCorner).Fill();
    button._mainPanel = Box(card, Tones::Neutral.face, Theme::SmallCorner).Fill({.bottom = 10.f});
    button._backgroundPattern = Box(card, Colors::White, Theme::SmallCorner).Fill(Insets::All(12.f));
    button._overrideImage = Icon(card, {}, CardSide).Fill().Hidden();
    button._highlight = Box(card, ButtonDefaultInline, Theme::SmallCorner).Dock(Anchor::Top, 18.f, 8.f, 16.f);
    button._claimBorder = Frame(card, Tones::Go.face, Theme::SmallCorner, 8.f).Fill(-4.f).Hidden();
    button._icon = Icon(card, {}, IconSide).On(Anchor::Center, 0.f, IconLift);
    button._title = Name(face, {});
    button._claimText = Name(face, "XPRoadClaim").Named("Claim").Hidden();
    button._claimEffect = Group(card, "ClaimEffect").Fill().Hidden();
    button._claimEffect->Add<CanvasGroup>();
    button._claimParticles = ParticleImage::Build(*button._claimEffect, "ClaimParticles", Sparkle());
    const Handle<Button> control = AsButton(card);
    button._buttonControl = control;
    button._button = card.GetNode().Get<UIButtonView>();

    const auto bar = Bar(face, Tones::Reward, Ground::Color, BarHeight)
                         .Size(BarWidth, BarHeight)
                         .On(Anchor::Bottom, 0.f, -BarHeight * 0.9f);
    button._progressBar = bar.fill;
    button._progressText = bar.label;
    // Clear of the XP icon on the bar's left end.
    Place(bar.label.GetNode()).Fill({.left = 44.f});
    const auto xpIcon = Icon(bar, "xp", 64.f).On(Anchor::Left, 0.f, 0.f);
    button._xpIcon = xpIcon.GetNode();
    button._xpIconAnimator = xpIcon.Add<Animator>(IconStates());
    button._xpIconParticles = ParticleImage::Build(xpIcon, "Sparkle", Sparkle());

    const auto notification = Badge(face).Size(BadgeSide).On(Anchor::TopRight, -BadgeInset, -BadgeInset).Hidden();
    button._notificationImage = notification.GetNode();

    button._xpParticles = ParticleImage::Build(face, "XpBurst", XpFlight());
    return root.Wake(button);
}

} // namespace Corvel
