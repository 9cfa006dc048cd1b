/*
 * Builds the popup's nodes and fills them with the items of an offer. Build makes both displays,
 * empty, and stores their handles in the view; Initialize later switches one of them on and calls
 * ShowCards or ShowRows. Each of these clears its container and both lists of check marks before
 * it adds anything, so the view can be filled again.
 */
#include "meta/offers/DynamicSpecialOfferPopupView.h"

#include "economy/display/CurrencySpriteHelper.h"
#include "economy/display/RewardView.h"
#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/offers/ImprovedSpecialOfferConfig.h"
#include "meta/offers/SpecialOfferCheckmarkView.h"
#include "skins/model/SkinModel.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/layout/LayoutElementsDisabler.h"
#include "ui/motion/GyroTiltEffect.h"
#include "ui/sprites/AsyncImage.h"
#include "ui/texts/ScrollingText.h"
#include "ui/texts/TimerView.h"
#include "ui/transitions/UITransition.h"
#include "ui/widgets/CloseOnRequest.h"

#include <fmt/format.h>

namespace Corvel {

using namespace Kit;

namespace {

// Half of it, 28, goes into the strip's offset from the tray's top and into its clip.
constexpr float TickerHeight = 56.f;
/// In the scrolling text's own steps: 100 canvas units a second.
constexpr float TickerSpeed = 5.f;

/// The offer's name, again and again, so that the two copies that run by fill the strip.
std::string TickerText() {
    const std::string name = Localization::Translate("SpecialOffer/Title");
    // Each copy ends with its own bullet and spaces, so the end of the text runs into the start of
    // the next without a visible seam.
    std::string text;
    for (int copy = 0; copy < 4; ++copy) {
        text += name + "  \u2022  ";
    }
    return text;
}

} // namespace

Ref<DynamicSpecialOfferPopupView> DynamicSpecialOfferPopupView::Build(Node& parent) {
    Draft root(parent, "SpecialOffer");
    auto& view = root->Add<DynamicSpecialOfferPopupView>();
    const auto popup = Popup(view.CreateContent(UITransitions::Popup()), "SpecialOffer/Title");

    const auto clock = Row(popup, 16.f).Align(Anchor::Center).Named("Countdown");
    Hourglass(clock, 64.f);
    // The label starts empty, since its text is left to the timer view that sits on the same node.
    view._timerText = Kit::Text(clock, {}, Theme::BodyText);
    view._timer = &view._timerText->Owner().Add<TimerView>(view._timerText);

    const auto tray = Tray(popup).Height(330.f);
    view._cards = Row(tray, 24.f).Align(Anchor::Center).Fill(20.f).Named("Cards");
    // Over the cards' top edge, the offer's name runs by endlessly.
    const auto ticker = Box(tray, Tones::Pink.face, RoundedBox::Round)
                            .Height(TickerHeight)
                            .Dock(Anchor::Top, TickerHeight, -TickerHeight / 2.f, 40.f)
                            .Clip(TickerHeight / 2.f);
    const auto running = Title(ticker, Literal(TickerText()), Theme::SmallText).Fill().Named("Ticker");
    running->SetAlignment(TextAlign::Left);
    running->Owner().Add<ScrollingText>(running, TickerSpeed);
    const auto rows = Column(popup, 16.f).Named("Rows");
    view._rows = rows;
    // The rows are laid out once they are filled, and then left alone.
    auto& freezer = rows.Add<LayoutElementsDisabler>();
    freezer.LayoutRoot = rows->Owner().Get<RectTransform>();
    freezer.LayoutElements = {Handle<CanvasElement>(&*rows)};
    view._rowsLayout = &freezer;

    // Made without text: ShowRows writes the percent, and Initialize hides the tag when cards are
    // shown.
    const auto value = Tag(popup, {}, Tones::Pink).Named("Value");
    view._value = value;
    view._valueText = value.label;
    // The saving swings a little as the phone is tilted, from level whenever the popup opens.
    popup.Add<GyroTiltEffect>().Targets = {
        {.Target = value.GetNode(), .Channel = NodeChannel::LocalEulerAngles, .Axis = 2, .OutputRange = {6.f, -6.f}}};

    const auto buy = TextButton(popup, "Buy", {}, Tones::Go).Width(560.f);
    // The offer's one action: the ring of the keys shows it as the popup opens, and the test store asks before anything
    // is bought.
    PressOnEnter(buy);
    // The button is kept for its position, from which the bought currencies fly, and its label
    // becomes the price in Initialize.
    view._buy = buy;
    view._price = buy.label;
    const Handle<UIButtonView> buyButton = buy;
    buyButton->Click.Subscribe(&view, &DynamicSpecialOfferPopupView::Buy);
    Note(popup, "Store/NoMoney");
    CloseOnRequest(view, popup);
    // Waking comes last, once the handles are stored and the button is subscribed.
    return root.Wake(view);
}

} // namespace Corvel

namespace Corvel {

using namespace Kit;

namespace {

void Clear(Node& parent) {
    // The loop runs over a copy of the list, because destroying a child changes the parent's own
    // list. The children go at once rather than later, so that old ones are not counted when
    // ShowRows names its rows by the child count.
    for (const Ref<Node>& child : std::vector(parent.Children())) {
        DestroyImmediate(child);
    }
}

std::string NameOf(const CurrencyAmount& amount) {
    return CurrencySpriteHelper::GetTranslation(amount.Currency);
}

} // namespace

void DynamicSpecialOfferPopupView::ShowCards(const SpecialOfferContent& content) {
    Clear(*_cards);
    _cardViews.clear();
    // The rows' list is emptied here too, as CloseAfterCheckMarks goes by both lists and plays the
    // rows' sound whenever this one has entries.
    _rowCheckmarks.clear();
    const auto addCard = [this] {
        const Ref<RewardView> card = RewardView::Build(*_cards);
        // The mark is attached while the card is built and waits there until CloseAfterCheckMarks
        // enables it.
        card->SetSpecialOfferCheckmark(SpecialOfferCheckmarkView::Build(card->Owner()));
        _cardViews.emplace_back(card);
        return card;
    };
    // The skin leads the bundle. With no skin, or an id that cannot be resolved, its card is
    // simply left out.
    if (const Handle<SkinModel> skin = SkinOfOffer(content)) {
        addCard()->SetReward(skin->Icon(), RewardView::NoQuantity);
    }
    for (const CurrencyAmount& amount : content.Currencies) {
        addCard()->SetReward(amount);
    }
}

void DynamicSpecialOfferPopupView::ShowRows(const SpecialOfferContent& content) {
    Clear(*_rows);
    _cardViews.clear();
    _rowCheckmarks.clear();
    const auto addRow = [this](const Ref<Sprite>& sprite, const std::string& name, const std::string& quantity) {
        // The column's child count goes into the name, so the item rows can be told apart in the
        // node tree.
        const auto row = Card(*_rows).Height(150.f).Wide().Named(fmt::format("Item{}", _rows->ChildCount()));
        _rowCheckmarks.emplace_back(SpecialOfferCheckmarkView::Build(row, Anchor::TopLeft));
        // The icon takes 24 to 144 from the left, so the name at 170 leaves a gap of 26.
        const auto icon = Icon(row, {}, 120.f).At(Anchor::Left, 24.f, 0.f);
        icon->SetSprite(sprite);
        Kit::Text(row, Literal(name)).At(Anchor::Left, 170.f, 0.f);
        Title(row, Literal(quantity)).At(Anchor::Right, 36.f, 0.f);
    };
    if (const Handle<SkinModel> skin = SkinOfOffer(content)) {
        // The skin does not go through addRow: its icon is set through an AsyncImage, and a tag
        // stands where the quantity would be. The sizes and offsets repeat those of addRow and
        // must change with them, or the rows no longer line up.
        const auto row = Card(*_rows).Height(150.f).Wide().Named("Skin");
        _rowCheckmarks.emplace_back(SpecialOfferCheckmarkView::Build(row, Anchor::TopLeft));
        Icon(row, {}, 120.f).At(Anchor::Left, 24.f, 0.f).Add<AsyncImage>().SetSprite(skin->Icon());
        Kit::Text(row, Literal(skin->Title())).At(Anchor::Left, 170.f, 0.f);
        Tag(row, "SpecialOffer/NewSkin", Tones::Special).At(Anchor::Right, 36.f, 0.f);
    }
    for (const CurrencyAmount& amount : content.Currencies) {
        // The quantity chooses the picture as well as the text, so a currency may look different
        // from one offer to another.
        addRow(CurrencySpriteHelper::GetSpriteForQuantity(amount.Currency, amount.Quantity), NameOf(amount),
               CurrencySpriteHelper::FormatCurrency(amount.Currency, amount.Quantity, /*formatQuantity=*/false));
    }
    // The percent is read from the configuration as it stands and does not depend on the content,
    // so the default shows 300 for whatever the bundle holds.
    const int percent = FeatureManager::Configuration().ImprovedSpecialOffer.Config().ValuePercent;
    _valueText->SetText(Localization::Translate("SpecialOffer/Value", {{"PERCENT", std::to_string(percent)}}));
    // This has to follow the last added row, as the layout is worked out once and then left alone.
    _rowsLayout->RefreshLayout();
}

} // namespace Corvel
