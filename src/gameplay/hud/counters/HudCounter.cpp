#include "gameplay/hud/counters/HudCounter.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/effects/OutlineEffect.h"
#include "engine/math/Color.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/HudEffects.h"
#include "gameplay/hud/config/LightGameplayUIConfig.h"
#include "gameplay/territory/zonemanager/BotSpawnSearch.h"
#include "ui/animations/IntroSlidingActivable.h"
#include "ui/kit/Kit.h"
#include "ui/playerhud/NameTagClearance.h"

namespace Corvel {

using namespace Kit;

HudCounter HudCounter::Build(IntroSlidingActivable& root, std::string_view art, HudCounterStyle style, int order) {
    const bool isRefined = style == HudCounterStyle::Improved || style == HudCounterStyle::Chapters;
    Place(root.Owner()).Size(Size.x, Size.y).On(Anchor::Center);
    auto pill = Pill(root.Owner(), art, Literal("0"), Size.y).Fill();
    if (style == HudCounterStyle::Light) {
        const bool isWhite = FeatureManager::Configuration().LightGameplayUI.Config().UseWhiteTheme;
        pill.Tint(isWhite ? Colors::White : Tones::Neutral.face);
        pill.label.Tint(isWhite ? Theme::Ink : Colors::White);
    } else if (style == HudCounterStyle::Reskin) {
        pill.Tint(Tones::Night.face);
        Frame(pill, Colors::White, RoundedBox::Round, 5.f).GetNode().SetAsFirstSibling();
    } else if (isRefined) {
        pill.Tint(Theme::Dimming);
        pill.icon.Add<OutlineEffect>(Theme::Ink, 4.f, Vector2(0.f, -2.f));
        root.SetIntroSlide({.Distance = 400.f, .Delay = 0.2f + 0.1f * static_cast<float>(order)});
    }
    HudEffects::AddShine(pill);
    HudEffects::AddShine(pill.icon);
    // In the top corner, where the tags of players near the top edge pass: the figure and its icon stay readable.
    pill.GetNode().Add<NameTagClearance>();
    pill.icon.GetNode().Add<NameTagClearance>();
    // Sparks that flew as far as the figure would read as a glyph of it.
    constexpr float SparkReach = 55.f;
    return {pill, pill.icon, pill.label, HudEffects::Sparks(pill.icon, Theme::Gold, SparkReach, 6)};
}

} // namespace Corvel
