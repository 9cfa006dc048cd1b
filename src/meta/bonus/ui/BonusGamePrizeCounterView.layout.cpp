#include "meta/bonus/ui/BonusGamePrizeCounterView.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "engine/text/TextStyle.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float StripHeight = 150.f;
constexpr float ElementWidth = 190.f;
constexpr float IconSize = 92.f;
constexpr float CountSize = 60.f;
/// From the top, under the progress bar and the timer.
constexpr float StartY = -470.f;
/// Where the prizes are paid from, nearer the counters of the header, clear of the closing mascot.
constexpr float RedeemY = -580.f;

struct CounterGroup {
    BonusGamePrizeType Type;
    std::string_view Icon;
};

constexpr std::array<CounterGroup, 7> Groups{{{BonusGamePrizeType::Coins, "coin"},
                                              {BonusGamePrizeType::Gems, "gem"},
                                              {BonusGamePrizeType::CP_Common, "chests/common"},
                                              {BonusGamePrizeType::CP_Rare, "chests/rare"},
                                              {BonusGamePrizeType::CP_Epic, "chests/epic"},
                                              {BonusGamePrizeType::CP_Legendary, "chests/legendary"},
                                              {BonusGamePrizeType::CP_Classic, "gift"}}};

} // namespace

Ref<BonusGamePrizeCounterElementView> BonusGamePrizeCounterElementView::Build(Node& parent, std::string_view icon,
                                                                              float dimension) {
    Draft root(parent, "Element");
    auto& view = root->Add<BonusGamePrizeCounterElementView>();
    view._dimension = dimension;
    view._layout = root->Add<LayoutElement>();
    Place(*root).Height(StripHeight);
    const auto image = Icon(root, icon, IconSize).On(Anchor::Left, 58.f, 0.f);
    view._prizeImage = image;
    view._counterText = Title(root, Literal("0"), CountSize).Size(100.f, 80.f).On(Anchor::Left, 146.f, -4.f);
    view._counterText->SetAlignment(TextAlign::Left);
    return root.Wake(view);
}

Ref<BonusGamePrizeCounterView> BonusGamePrizeCounterView::Build(Node& parent) {
    Draft root(parent, "PrizeCounter");
    auto& view = Place(*root).Fill().Add<BonusGamePrizeCounterView>();
    const auto strip = Kit::Group(root, "Strip").Fill();
    view._strip = strip;
    view._startAnchor = Kit::Group(strip, "Start").Size(0.f).On(Anchor::Top, 0.f, StartY);
    view._redeemAnchor = Kit::Group(strip, "Redeem").Size(0.f).On(Anchor::Top, 0.f, RedeemY);

    // The slot moves and scales; the row inside it grows with the groups shown.
    const auto slot = Kit::Group(strip, "Container").Size(0.f).On(Anchor::Top, 0.f, StartY);
    view._prizeCointaner = slot;
    const auto container = Row(slot, 0.f).Named("Row").HugWidth().Height(StripHeight).On(Anchor::Center);
    view._layout = container;
    const auto background = Box(container, Color::Hex(0x232A4D).WithAlpha(0.45f), 64.f).Fill();
    view._bgTransform = background;
    for (const CounterGroup& group : Groups) {
        view.prizes.push_back(
            {group.Type, BonusGamePrizeCounterElementView::Build(container, group.Icon, ElementWidth)});
    }
    return root.Wake(view);
}

} // namespace Corvel
