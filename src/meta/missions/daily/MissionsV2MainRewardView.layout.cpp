/*
 * Builds the main reward card and fills in the handles and the table of backgrounds that the view
 * works with. The pedestal with the reward stands on the left, the title, bar and hint on the
 * right. Parts that are animated separately get nodes of their own, so that a fade or a turn does
 * not carry their neighbours along. The icon and quantity start blank, and Refresh fills them in
 * through SetRewardVisuals.
 */
#include "meta/missions/daily/MissionsV2MainRewardView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float Height = 300.f;
constexpr float PedestalSize = 236.f;
constexpr float PedestalRim = 14.f;

// Background is left empty, so SetRewardVisuals keeps the rounded box made in Build and only
// recolours it.
RewardBackgroundSet Dressed(CurrencyAmount reward, const Tone& tone) {
    return {.RewardType = reward,
            .Pattern = "star",
            .BackgroundColor = tone.face,
            .PedestalColor = Colors::White,
            .PedestalOutlineColor = tone.shade};
}

} // namespace

Ref<MissionsV2MainRewardView> MissionsV2MainRewardView::Build(Node& parent) {
    // The clip crops the pattern, whose star is 380 in size on a card 300 high.
    auto card = Group(parent, "MainReward").Height(Height).Clip();
    auto& view = card.Add<MissionsV2MainRewardView>();
    view._canvasGroup = card.Add<CanvasGroup>();
    // A chest entry is matched by its type, so each type to be dressed needs its own line. The
    // zeros for GE and CO are not compared, and any other currency gets the fallback.
    view.RewardBackgrounds = {
        Dressed(CurrencyAmount::Chest(ChestType::Classic), Tones::Special),
        Dressed(CurrencyAmount::Chest(ChestType::Common), Tones::Go),
        Dressed(CurrencyAmount::Chest(ChestType::Rare), Tones::Neutral),
        Dressed(CurrencyAmount::Chest(ChestType::Epic), Tones::Pink),
        Dressed(CurrencyAmount::Chest(ChestType::Legendary), Tones::Danger),
        Dressed({Currency::GE, 0}, Tones::Mint),
        Dressed({Currency::CO, 0}, Tones::Reward),
    };
    view.FallbackRewardBackground = Dressed({}, Tones::Neutral);

    view._backgroundImage = Box(card, Tones::Special.face, Theme::Corner).Fill();
    // SetRewardVisuals changes only this image's sprite, so the faint tint given here lasts for
    // every reward.
    view._patternImage = Icon(card, "star", 380.f).Tint(Colors::White.WithAlpha(0.16f)).At(Anchor::Right, -40.f, 0.f);
    Frame(card, Colors::White.WithAlpha(0.5f), Theme::Corner, 6.f).Fill();

    const auto row = Row(card, 30.f).Fill().Pad(Insets::Sides(32.f, 24.f)).Align(Anchor::Left);
    const auto pedestal = Group(row, "Pedestal").Size(PedestalSize);
    view._pedestalOutlineImage = Disc(pedestal, Tones::Special.shade, PedestalSize).On(Anchor::Center);
    // 236 less two rims of 14 gives 208. The outline disc is added first, so it shows as a ring
    // around this one.
    view._pedestalImage = Disc(pedestal, Colors::White, PedestalSize - 2.f * PedestalRim).On(Anchor::Center);
    const auto reward = Group(pedestal, "RewardIcon").Fill();
    // The claim fades this group, which takes the chest, icon and quantity together and leaves the
    // pedestal in view.
    view._rewardIconGroup = reward.Add<CanvasGroup>();
    view._chestIcon = Icon(reward, {}, 190.f).On(Anchor::Center);
    view._icon = Icon(reward, {}, 150.f).On(Anchor::Center, 0.f, 14.f);
    view._quantity = Title(reward, {}, 56.f).At(Anchor::Bottom, 0.f, 16.f);

    const auto details = Column(row, 10.f).Grow().Align(Anchor::Left);
    Title(details, "Missions/MainRewardTitle", 60.f).Align(Anchor::Left);
    const auto bar = Group(details, "ProgressBar").Height(70.f).Wide();
    // The claim turns and punches this node alone, while the title and hint beside it stay still.
    view._progressBarContainer = bar;
    const auto meter = Bar(bar, Tones::Reward, Ground::Color, 70.f).Fill();
    view._progressSlider = meter.fill;
    view._progressText = meter.label;
    // A long hint takes a second line rather than shrink past reading.
    const auto hint = Text(details, "Missions/MainRewardHint", 40.f).Tint(Colors::White).Align(Anchor::Left);
    hint->SetWrapping(true);
    hint->SetWrapsBelow(Theme::LeastText);
    hint->SetBalancedLines(true);
    return view;
}

} // namespace Corvel
