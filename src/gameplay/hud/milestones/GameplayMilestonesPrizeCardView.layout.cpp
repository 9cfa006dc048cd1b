/*
 * Builds the card's node tree and the animation that drives its roulette. The plain face and the
 * roulette share one card: a clipped window holds a strip of pictures, and the drawn prize's icon
 * waits at the strip's far end. When the Play trigger fires, the strip slides by its whole length,
 * and the end event calls the view's FinishRoulette.
 */
#include "gameplay/hud/milestones/GameplayMilestonesPrizeCardView.h"

#include "engine/animation/AnimationTrack.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/canvas/Anchor.h"
#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/Image.h"
#include "engine/math/Color.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "gameplay/hud/HudEffects.h"
#include "gameplay/hud/milestones/GameplayMilestonesAnimationListener.h"
#include "gameplay/territory/zonemanager/BotSpawnSearch.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr std::array StripArt{"gift", "coin", "gem", "rewards/coins-3", "rewards/gems-2", "coin", "gem", "gift"};
constexpr float StripStep = 150.f;
// Eight pictures, 150 apart, give 1200. Adding a picture to StripArt lengthens both the strip and
// its travel.
constexpr float StripLength = StripStep * StripArt.size();
constexpr float IconSize = 128.f;
constexpr float IconY = 30.f;

// The strip rests in Idle until Play is triggered. The name Strip has to match the group that
// Build creates under the animator's node.
AnimatorController Spin(float seconds) {
    return {.states = {{.name = "Idle"},
                       {.name = "Spin",
                        .when = {When::Trigger("Play")},
                        .clip = {.tracks = {Animate::MoveY("Strip", {{0.f, 0.f}, {seconds, -StripLength}})},
                                 .events = {{seconds, GameplayMilestonesAnimationListener::EndEvent}}}}}};
}

} // namespace

Ref<GameplayMilestonesPrizeCardView> GameplayMilestonesPrizeCardView::Build(Node& parent) {
    Draft root(parent, "PrizeCard");
    auto& view = Place(root).Size(184.f, 240.f).Add<GameplayMilestonesPrizeCardView>();
    view._bgRays = HudEffects::Rays(root, Theme::Gold, 220.f, 2.f);
    const auto card = Card(root);
    view._cardImage = card;
    // Both backgrounds use these insets, so the roulette's face covers the same area as the plain
    // one.
    const Insets face{10.f, 20.f, 10.f, 10.f};
    view._bgImage = Box(card, Tones::Neutral.face, 22.f).Fill(face);
    view._rouletteBgImage = Box(card, Tones::Pink.face, 22.f).Fill(face);
    view._icon = Icon(card, "", IconSize).On(Anchor::Center, 0.f, IconY);
    view._amount = Title(card, {}, 56.f).Named("Amount").Dock(Anchor::Bottom, 66.f, 24.f, 18.f);

    const auto window = Group(card, "Roulette").Fill({.bottom = 18.f, .top = 18.f}).Clip();
    const auto strip = Group(window, "Strip").Size(0.f).On(Anchor::Center, 0.f, IconY);
    for (std::size_t i = 0; i < StripArt.size(); ++i) {
        Icon(strip, StripArt[i], IconSize).On(Anchor::Center, 0.f, StripStep * static_cast<float>(i));
    }
    // One step past the last picture, which sits at 1050. Sliding the strip down by 1200 brings
    // this icon to where the first picture started, so the spin stops on it.
    view._scrolledIcon = Icon(strip, "", IconSize).On(Anchor::Center, 0.f, StripLength);
    view._scroller = window.Add<Animator>(Spin(SpinSeconds));
    window.Add<GameplayMilestonesAnimationListener>().AnimationEnded.Subscribe(
        &view, &GameplayMilestonesPrizeCardView::FinishRoulette);

    // The multiplier's badge and the check mark share this corner, and both start hidden.
    const auto badge = Disc(root, Tones::Pink.face, 88.f).On(Anchor::TopRight, -14.f, -8.f).Hidden();
    Frame(badge, Colors::White, RoundedBox::Round, 6.f);
    view._multiplierText = Title(badge, {}, 46.f).Fill(8.f);
    const auto check = Disc(root, Tones::Go.face, 104.f).On(Anchor::TopRight, -14.f, -8.f).Hidden();
    Frame(check, Colors::White, RoundedBox::Round, 8.f);
    Icon(check, "check", 64.f);
    view._checkmark = check;
    view._rouletteStop = HudEffects::Shockwave(root, Colors::White, 170.f);
    view._particleImage = HudEffects::Sparks(root, Theme::Gold, 190.f, 12);
    return root.Wake(view);
}

} // namespace Corvel
