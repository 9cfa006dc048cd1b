/*
 * Builds the ring, the prize icon in its middle and the widgets of the win ceremony, and hands
 * them to the view. The reel and the tick start hidden, because the ceremony switches them on and
 * off itself.
 */
#include "gameplay/hud/milestones/bar/GameplayRadialProgressBar.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/HudEffects.h"
#include "gameplay/territory/zonemanager/BotSpawnSearch.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<GameplayRadialProgressBar> GameplayRadialProgressBar::Build(Node& parent) {
    constexpr float diameter = 200.f;
    Draft root(parent, "RadialBar");
    auto& view = Place(root).Size(diameter).Add<GameplayRadialProgressBar>();
    Disc(root, Colors::White, diameter + 14.f);
    Disc(root, Tones::Night.face, diameter);
    view._fill = Ring(root, diameter - 12.f, Tones::Paper, Ground::Color).fill;
    view._gradient = view._fill->Owner().Add<GradientEffect>(Colors::White, Colors::White);
    // The rays start transparent rather than hidden: PlayCompleted fades and turns them but does
    // not activate their node.
    view._wave = Icon(root, "particles/rays", diameter * 1.5f).Tint(Theme::Gold.WithAlpha(0.f));
    view._icon = Icon(root, "", 100.f);

    const auto reel = Group(root, "Reel").Size(100.f).On(Anchor::Center).Clip(24.f).Hidden();
    view._rouletteContainer = reel;
    // Each picture is one ReelStep in size, the distance that RollTo keeps between the two, so
    // they follow each other without a gap.
    view._rouletteImage1 = Icon(reel, "", ReelStep);
    view._rouletteImage2 = Icon(reel, "", ReelStep);

    view._checkmark = Symbol(root, "check", 90.f).Hidden();
    view._title = Tag(root, "Hud/NextPrize", Tones::Special).On(Anchor::Bottom, 0.f, -6.f);
    view._shockwave = HudEffects::Shockwave(root, Colors::White, diameter);
    view._stars = HudEffects::Sparks(root, Theme::Gold, diameter);
    return root.Wake(view);
}

} // namespace Corvel
