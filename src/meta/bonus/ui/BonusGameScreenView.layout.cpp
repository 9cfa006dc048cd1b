#include "meta/bonus/ui/BonusGameScreenView.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "gameplay/hud/minimap/GameplayMinimapView.h"
#include "gameplay/hud/notifications/ResumeCountdownView.h"
#include "gameplay/match/pause/PlayerPause.h"
#include "meta/bonus/ui/BonusGameAnimationView.h"
#include "meta/bonus/ui/BonusGamePrizeCounterView.h"
#include "meta/bonus/ui/BonusGameTimerView.h"
#include "powers/vision/BetterVisionScreenView.h"
#include "ui/animations/BlinkController.h"
#include "ui/effects/RectEffects.h"
#include "ui/effects/ShapedImages.h"
#include "ui/kit/Kit.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

using namespace Kit;

namespace {

/// From the top, high enough that a clock's toast, rising from the middle of a short screen, stays under the counter.
constexpr float TimerY = -220.f;
constexpr Vector2 TimerSize{300.f, 150.f};
constexpr float TimerText = 110.f;
constexpr Color Red = Color::Hex(0xFF6161);
constexpr float MascotSize = 320.f;
constexpr float MascotBlinkSeconds = 0.15f;
constexpr float MascotSecondsBetweenBlinks = 1.2f;
/// Under the middle, clear of the counter above it.
constexpr float MascotY = -40.f;
constexpr float SkipHintY = 260.f;
constexpr std::string_view VignetteShader = "canvas_vignette";
/// How far the streak's top edge leans right of its bottom one.
constexpr float StreakSlant = 40.f;

} // namespace

Ref<BonusGameTimerView> BonusGameTimerView::Build(Node& parent) {
    Draft root(parent, "Timer");
    auto& view = Place(*root).Size(TimerSize.x, TimerSize.y).On(Anchor::Top, 0.f, TimerY).Add<BonusGameTimerView>();
    const auto container = Group(root, "Container").Fill();
    view._timerContainer = container;
    Box(container, Theme::Glass, Theme::LargeCorner).Fill();
    Icon(container, "stopwatch", 84.f).On(Anchor::Left, 62.f, 4.f);
    view._rvTimerText = Title(container, {}, TimerText).Size(190.f, 130.f).On(Anchor::Right, -100.f, 0.f);
    view._rvRedTimerText =
        Title(container, {}, TimerText).Size(190.f, 130.f).On(Anchor::Right, -100.f, 0.f).Tint(Red).Named("Red");
    return root.Wake(view);
}

Ref<BonusGameAnimationView> BonusGameAnimationView::Build(Node& parent) {
    Draft root(parent, "Mascot");
    auto& view = Place(*root).Fill().Add<BonusGameAnimationView>();
    const auto animator =
        Column(root, 12.f).Named("Animator").HugHeight().Width(900.f).On(Anchor::Center, 0.f, MascotY);
    view._animator = animator;
    const auto figures = Group(animator, "Figures").Size(MascotSize);
    const auto mascot = Icon(figures, "mascot-body", MascotSize).Named("Mascot");
    view._mascotTransform = mascot;
    // It blinks now and then.
    auto& blink = mascot.Add<BlinkController>();
    blink.Neutral = {Icon(mascot, "mascot-eyes", MascotSize).Fill().GetNode()};
    blink.Blink = {Icon(mascot, "mascot-eyes-closed", MascotSize).Fill().Hidden().GetNode()};
    blink.BlinkDuration = MascotBlinkSeconds;
    blink.MinTimeBetweenBlinks = MascotSecondsBetweenBlinks;
    view._iconTransform = Icon(figures, "gift", MascotSize * 0.8f).Named("Icon");
    // The banner rides on a slanted streak wider than itself.
    const auto bannerRow = Group(animator, "Banner").Size(760.f, 150.f);
    Make<SkewedImage>(bannerRow, "Streak", Vector2{StreakSlant, 0.f})
        .Size(900.f, 104.f)
        .On(Anchor::Center, 0.f, -6.f)
        .Tint(Tones::Pink.face);
    const auto banner = Ribbon(bannerRow, "BonusGame/Start", Tones::Reward).Size(760.f, 150.f).On(Anchor::Center);
    view._banner = banner;
    view._bannerText = banner.label;
    view._animator->SetActive(false);
    return root.Wake(view);
}

Ref<BonusGameScreenView> BonusGameScreenView::Build(Node& parent) {
    Draft root(parent, "BonusGame");
    auto& view = root->Add<BonusGameScreenView>();
    // The joystick lies under this screen.
    view.SetBlocksRaycastDuringTransition(false);
    const auto gui = FadeGroup(view.CreateContent(UITransitions::Fade()), "Gui").Fill();
    gui->SetBlocksRaycasts(false);

    const auto background = FadeGroup(gui, "Background").Fill();
    background->SetBlocksRaycasts(false);
    // Lighter where the round's opening and closing stand, in the middle.
    const auto dimming = Dimmer(background);
    dimming->SetMaterial(Material::Shared(VignetteShader));
    dimming.Add<UIWriteUvs>();
    view._background = background;
    view._vignetteView = BetterVisionScreenView::Build(gui);
    view._gameplayMinimap = GameplayMinimapView::Build(gui);
    view._prizeCounter = BonusGamePrizeCounterView::Build(gui);
    view._timerView = BonusGameTimerView::Build(gui);
    // A window that loses the focus holds the round as it holds a match, and counts it back in.
    root->Add<PlayerPause>(ResumeCountdownView::Build(gui), PlayerPause::Play::BonusRound);
    view._animation = BonusGameAnimationView::Build(gui);

    // A tap anywhere skips the opening or the closing, and so does Enter while the skip is on offer.
    // The screen lets the pointer through to the joystick; this alone, while it shows, takes it.
    const auto skip = FadeGroup(gui, "Skip").Fill();
    skip->SetIgnoreParentGroups(true);
    const auto area = Blocker(skip, "SkipArea").Fill();
    view._skipButton = AsButton(area);
    PressOnEnter(area);
    // Over the arena, so outlined as every label over colour is.
    const auto words =
        Title(area, "BonusGame/Skip", Theme::SmallText).Size(900.f, 80.f).At(Anchor::Bottom, 0.f, SkipHintY);
    RingAroundWords(area, words);
    return root.Wake(view);
}

} // namespace Corvel
