/*
 * Builds a mission row once, with all its faces in place, and stores handles to the parts that
 * SetData and the row's animations work on. The slot node holds a fixed height in the list, and
 * what can be seen lies in a content node under it, which can slide, shrink and fade by itself.
 * The normal face and the replace prompt both fill that content and take turns.
 */
#include "meta/missions/weekly/MissionsListItemView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "meta/missions/daily/MissionsV2RewardView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

// The 104 icon leaves a rim of 18 all round.
constexpr float IconDisc = 140.f;
constexpr float PrizeWidth = 180.f;
constexpr float SwapSize = 80.f;

} // namespace

Ref<MissionsListItemView> MissionsListItemView::Build(Node& parent, std::string name) {
    auto slot = Group(parent, std::move(name)).Height(Height).Wide();
    auto& view = slot.Add<MissionsListItemView>();
    auto content = Group(slot, "Content").Fill();
    view._content = content;
    // Complete fades this group. The list's reveal fades another one on the slot node, so neither
    // disturbs the other's alpha.
    view._canvasGroup = content.Add<CanvasGroup>();

    // The normal face: the mission, its progress and its prize, or the claim once it is complete.
    const auto state = Group(content, "Default").Fill();
    view._defaultState = state;
    // The two cards fill the same area and SetData shows one of them. The row of icon, text and
    // prize is their sibling, so it stays whichever card is on.
    const auto panel = Card(state).Named("InProgress").Fill();
    view._defaultPanel = panel;
    const auto claim = Card(state, Tones::Go).Named("Completed").Fill();
    view._claimPanel = claim;
    const auto row = Row(state, 20.f).Fill().Pad(Insets::Sides(24.f, 18.f)).Align(Anchor::Left);
    const auto disc = Disc(row, Theme::Tray, IconDisc);
    view._icon = Icon(disc, {}, 104.f).On(Anchor::Center);
    // A long mission takes a second line rather than shrink past reading, and its hanging letters keep clear of the bar
    // under it.
    const auto details = Column(row, Theme::Gap).Grow().Align(Anchor::Left);
    view._title = Text(details, {}, 42.f).Align(Anchor::Left);
    view._title->SetWrapping(true);
    view._title->SetWrapsBelow(Theme::LeastText);
    view._title->SetBalancedLines(true);
    const auto meter = Bar(details, Tones::Go, Ground::Panel, 56.f);
    // The node is what shrinks in a replacement, while the fill inside it takes the progress.
    view._progressBar = meter.GetNode();
    view._progressFill = meter.fill;
    view._progressText = meter.label;
    const auto frame = Tray(row).Size(PrizeWidth, 160.f);
    // Replacement shrinks the frame, so the tray and the prize in it go together.
    view._prizeFrame = frame;
    view._prizeView = MissionsV2RewardView::Build(frame, 130.f);
    Place(view._prizeView->Owner()).On(Anchor::Center);
    // Shares the row's end with the swap button: SetData shows this one for a completed mission
    // and the other for an unfinished one.
    const auto button = TextButton(row, "ClaimButton", "Missions/Claim", Tones::Reward, ButtonSize::Small);
    view._claimButton = button->Owner().Get<UIButtonView>();
    view._claimText = button.label;
    view._checkmark = Symbol(claim, "check", 70.f).Named("Checkmark").At(Anchor::TopLeft, 14.f, -14.f);

    const auto swap = SymbolButton(row, "Swap", "refresh", Tones::Reward, SwapSize);
    view._refreshButton = swap.GetNode();
    view._refreshButtonView = swap->Owner().Get<UIButtonView>();
    // Lets the swap button fade without the rest of the row.
    view._refreshButtonCanvas = swap.Add<CanvasGroup>();
    Icon(swap, "video", 40.f).At(Anchor::BottomRight, -8.f, -8.f);

    // The confirmation face, in the normal face's place.
    auto replace = Card(content).Named("Replace").Fill();
    view._replaceState = replace;
    const auto prompt = Row(replace, 20.f).Fill().Pad(Insets::Sides(30.f, 20.f)).Align(Anchor::Center);
    Text(prompt, "Missions/ReplacePrompt", 42.f).Grow().Align(Anchor::Left)->SetWrapping(true);
    const auto keep = TextButton(prompt, "Keep", "Missions/Keep", Tones::Neutral, ButtonSize::Small);
    view._cancelButton = keep->Owner().Get<UIButtonView>();
    const auto confirm =
        TextButton(prompt, "ReplaceVideo", "Missions/Replace", Tones::Reward, ButtonSize::Small).WithIcon("video");
    view._replaceButton = confirm->Owner().Get<UIButtonView>();
    replace.Hidden();
    // A new row shows nothing until SetData gives it an unclaimed mission.
    content.Hidden();
    return view;
}

} // namespace Corvel
