/*
 * Builds the level panel's node tree in code and hands the view handles to the parts it changes at
 * run time. A root carries the placement, the view and a canvas group. Below it a body holds the
 * clickable card, with the progress bar on the left and the reward on the right, and a gold frame
 * that starts hidden. Texts and the reward icon are created empty, so they show nothing until the
 * view fills them.
 */
#include "meta/chapters/ui/ChaptersLevelPanelView.h"

#include "appservices/haptics/HapticGroups.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float PanelWidth = 960.f;
constexpr float PanelHeight = 250.f;
// Sizes the tray and the reward icon, and also sets how far the progress part stays from the right
// edge, so a change here resizes the bar too: 960 - 40 - (230 + 60) leaves it 630 wide.
constexpr float RewardSide = 230.f;

/// Sparks round the currency icon while paint drops land on it.
ParticleEffect Hit() {
    // Loops until stopped and doesn't start by itself. At 30 sparks a second living 0.3 to 0.5
    // seconds, about 9 to 15 are alive at once.
    ParticleEffect effect{.duration = 0.3f,
                          .loop = true,
                          .playOnEnable = false,
                          .unscaledTime = true,
                          .shape = ParticleShape::Circle(30.f),
                          .lifetime = {0.3f, 0.5f},
                          .speed = {220.f, 420.f},
                          .size = {26.f, 44.f},
                          .drag = 2.f,
                          .sizeOverLife = {{0.f, 1.f}, {1.f, 0.f}}};
    effect.sprite = "star";
    effect.rateOverTime = {30.f, 30.f};
    return effect;
}

} // namespace

Ref<ChaptersLevelPanelView> ChaptersLevelPanelView::Build(Node& parent) {
    Draft root(parent, "ChaptersLevelPanel");
    auto& view = Place(root).Size(PanelWidth, PanelHeight).At(Anchor::Top, 0.f, 200.f).Add<ChaptersLevelPanelView>();
    view._rectTransform = root->Get<RectTransform>();
    view._canvasGroup = root->Add<CanvasGroup>();

    // Card and completed frame share this node, so moving or scaling it takes both along while the
    // root keeps its place.
    const auto body = Group(root, "Body").Fill();
    view._body = body;
    const auto card = Card(body).Fill().Named("Card");
    view._hitbox = AsButton(card);
    view._hitbox->SetHapticGroup(HapticGroups::UiDefaultClick);

    // The left part: the season's name over the bar of the current level.
    const auto left =
        Group(card, "Progress").Fill({.left = 40.f, .bottom = 30.f, .right = RewardSide + 60.f, .top = 24.f});
    view._title = Text(left, {}, 64.f).Dock(Anchor::Top, 80.f).Align(Anchor::Left).Named("Title");

    const auto barHolder = Group(left, "BarHolder").Dock(Anchor::Bottom, 90.f);
    const auto bar =
        Bar(barHolder, Tones::Pink, Ground::Panel, 76.f).Fill({.left = 50.f, .bottom = 7.f, .right = 96.f, .top = 7.f});
    view._fillSlider = bar.fill;
    view._currencyText = bar.label;
    const auto currency = Icon(barHolder, "paint", 110.f).On(Anchor::Left, 40.f, 0.f).Named("CurrencyIcon");
    view._currencyIcon = currency;
    view._hitParticles = ParticleImage::Build(currency, "Hit", Hit());

    const auto next = Disc(barHolder, Tones::Special.face, 104.f).At(Anchor::Right).Named("NextLevel");
    view._nextLevelContainer = next;
    view._nextLevelNumberText = Title(next, {}, 52.f).Fill(10.f).Named("Number");

    // The right part: the next reward and the level that pays it.
    const auto reward = Tray(card).Size(RewardSide, PanelHeight - 40.f).At(Anchor::Right, 24.f, 0.f).Named("Reward");
    const auto iconHolder = Group(reward, "IconHolder").Size(RewardSide).Fill();
    view._rewardIcon = Icon(iconHolder, {}, RewardSide).On(Anchor::Center, 0.f, 12.f).Named("RewardIcon");
    view._rewardLevelText =
        Title(reward, {}, 44.f).Size(RewardSide, 60.f).At(Anchor::Bottom, 0.f, -6.f).Named("RewardLevel");
    view._medalIcon = Icon(reward, "medal-gold", 120.f).On(Anchor::Center, 0.f, 20.f).Named("Medal").Hidden();

    // The negative inset lets the frame reach 6 units past the body on each side.
    const auto glow = Frame(body, Theme::Gold, Theme::Corner, 12.f).Fill(-6.f).Named("Completed").Hidden();
    view._completedGlow = glow;
    return root.Wake(view);
}

} // namespace Corvel
