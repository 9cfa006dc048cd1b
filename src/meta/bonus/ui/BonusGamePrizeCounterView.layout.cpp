#include "meta/bonus/ui/BonusGamePrizeCounterView.h"

#include "engine/art/Art.h"
#include "engine/canvas/Anchor.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "engine/text/TextStyle.h"
#include "ui/animations/TextureSpriteSheetPlayer.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float StripHeight = 150.f;
constexpr float IconSize = 84.f;
/// The icon's centre, and where its count begins, a little clear of it.
constexpr float IconX = 52.f;
constexpr float CountLeft = 106.f;
constexpr float CountGap = 12.f;
constexpr float CountSize = 60.f;
/// From the top, under the timer, and clear of a clock's toast rising from the middle of a short screen.
constexpr float StartY = -390.f;
/// The coins' counter shows a coin that spins, eight pictures of a half turn on a sheet of four by two.
constexpr std::string_view SpinningCoin = "coin-spin";
constexpr int SpinColumns = 4;
constexpr int SpinRows = 2;
constexpr float SpinFramesPerSecond = 14.f;
/// Where the prizes are paid from, nearer the counters of the header, clear of the closing mascot.
constexpr float RedeemY = -580.f;

struct CounterGroup {
    BonusGamePrizeType Type;
    std::string_view Icon;
    /// Room for the counts the group reaches in a round: thousands of coins, hundreds of gems, a few chests.
    float Width;
};

constexpr std::array<CounterGroup, 7> Groups{{{BonusGamePrizeType::Coins, SpinningCoin, 276.f},
                                              {BonusGamePrizeType::Gems, "gem", 236.f},
                                              {BonusGamePrizeType::CP_Common, "chests/common", 196.f},
                                              {BonusGamePrizeType::CP_Rare, "chests/rare", 196.f},
                                              {BonusGamePrizeType::CP_Epic, "chests/epic", 196.f},
                                              {BonusGamePrizeType::CP_Legendary, "chests/legendary", 196.f},
                                              {BonusGamePrizeType::CP_Classic, "gift", 196.f}}};

Node& PrizeIcon(Node& parent, std::string_view icon) {
    if (icon != SpinningCoin) {
        return Icon(parent, icon, IconSize).On(Anchor::Left, IconX, 0.f);
    }
    auto coin = Picture(parent).Size(IconSize).On(Anchor::Left, IconX, 0.f);
    coin->SetTexture(Art::Get(icon)->GetTexture());
    auto& player = coin.Add<TextureSpriteSheetPlayer>();
    player.Columns = SpinColumns;
    player.Rows = SpinRows;
    player.FramesPerSecond = SpinFramesPerSecond;
    return coin;
}

} // namespace

Ref<BonusGamePrizeCounterElementView> BonusGamePrizeCounterElementView::Build(Node& parent, std::string_view icon,
                                                                              float dimension) {
    Draft root(parent, "Element");
    auto& view = root->Add<BonusGamePrizeCounterElementView>();
    view._dimension = dimension;
    view._layout = root->Add<LayoutElement>();
    Place(*root).Height(StripHeight);
    view._prizeImage = PrizeIcon(root, icon);
    const float countWidth = dimension - CountLeft - CountGap;
    view._counterText = Title(root, Literal("0"), CountSize)
                            .Size(countWidth, 80.f)
                            .On(Anchor::Left, CountLeft + countWidth / 2.f, -4.f);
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
            {group.Type, BonusGamePrizeCounterElementView::Build(container, group.Icon, group.Width)});
    }
    return root.Wake(view);
}

} // namespace Corvel
