/*
 * Builds the whole node tree of the race screen in code and hands the view handles to the parts
 * that it changes later: labels, timer, prize slots and bars. Build adds the view to the draft
 * first, so that each part can be stored in it as soon as it exists, and wakes the view at the
 * end. Positions are fixed offsets from the top of the panel, so a taller heading or prize row
 * means moving what stands below it.
 */
#include "meta/events/killtowin/KillToWinScreenView.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "meta/events/killtowin/KillToWinController.h"
#include "meta/events/killtowin/KillToWinPlayerView.h"
#include "meta/events/killtowin/KillToWinPrizeView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/texts/TimerView.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float BarGap = 12.f;

} // namespace

Ref<KillToWinScreenView> KillToWinScreenView::Build(Node& parent) {
    Draft root(parent, "KillToWin");
    auto& view = root->Add<KillToWinScreenView>();
    Node& content = view.CreateContent(UITransitions::EventScreen());
    Sea(content);

    // The race and the close button keep to a phone's width in the middle of a wider window; the button stays put
    // while the race slides in.
    const auto panel = Page(content, "Panel");
    view._panel = panel;
    view._close = CloseButton(Page(content, "Corner")).At(Anchor::TopRight, Theme::Margin, 190.f);
    Ribbon(panel, "KillToWin/Title", Tones::Danger).Size(700.f, 140.f).At(Anchor::Top, 0.f, 190.f);
    const auto heading = Column(panel, 6.f).Width(900.f).At(Anchor::Top, 0.f, 340.f);
    const auto target = Row(heading, 12.f).Height(96.f);
    Icon(target, "skull", 90.f);
    view._killsText = Title(target, {}, Theme::DisplayText);
    view._subtitle = Title(heading, "KillToWin/Subtitle", Theme::BodyText);
    const auto timer = Pill(heading, "stopwatch", {}).Width(360.f);
    view._timerPill = timer;
    // The countdown sits on the pill's own node and is given the pill's label.
    view._countdown = timer->Owner().Add<TimerView>(timer.label);

    const auto prizes = Row(panel, 24.f).At(Anchor::Top, 0.f, 640.f).Height(330.f);
    for (int place = 0; place < 3; ++place) {
        view._slots.at(static_cast<std::size_t>(place)) = KillToWinPlayerSlotView::Build(prizes, place);
    }

    // As high as its six lanes, so that a tall screen shows no empty card under the race.
    constexpr float LanesInset = 24.f;
    // There is one gap fewer than there are lanes, hence the single BarGap taken off: six lanes
    // have five gaps.
    constexpr float RaceHeight =
        static_cast<float>(KillToWinController::RacerCount) * (KillToWinPlayerView::Height + BarGap) - BarGap +
        2.f * LanesInset;
    const auto race = Card(panel).Named("Race").Dock(Anchor::Top, RaceHeight, 1010.f, 36.f);
    const auto lanes = Group(race, "Lanes").Fill(Insets::All(LanesInset));
    for (std::size_t index = 0; index < view._bars.size(); ++index) {
        const auto bar = KillToWinPlayerView::Build(lanes, index == 0);
        // The lane's offset from the first one: 0 for index 0, then a bar's height plus 12 further
        // down for each next index.
        bar->slotY = -static_cast<float>(index) * (KillToWinPlayerView::Height + BarGap);
        view._bars.at(index) = bar;
    }
    // Waking comes last, once the handles above are filled.
    return root.Wake(view);
}

} // namespace Corvel
