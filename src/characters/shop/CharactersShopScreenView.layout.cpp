/*
 * Builds the shop's node tree: a patterned backdrop, then one scrolling page with deals, card
 * offers, chests, gems and coins, in that order. A section is a column of fixed size with a title
 * band, its items and a toggler that compares its edges with the scroll's window. The number given
 * to a section's band is also its index among the togglers, so the two must agree. The handles the
 * view works with later are stored along the way, and the view is woken only at the end.
 */
#include "characters/shop/CharactersShopScreenView.h"

#include "characters/cards/ShopCardAnimations.h"
#include "characters/shop/items/CardFreeDealItem.h"
#include "characters/shop/items/CardOfferShopItem.h"
#include "characters/shop/items/CardShopCurrencyItem.h"
#include "characters/shop/items/ChestShopItem.h"
#include "characters/shop/items/ClassicChestDealItem.h"
#include "characters/shop/items/CoinsFreeDealItem.h"
#include "characters/shop/items/ShopItemParts.h"
#include "economy/header/HeaderView.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "skins/outfits/popup/OutfitsDealItemview.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewActivationWorker.h"
#include "ui/kit/Kit.h"
#include "ui/layout/LayoutElementsDisabler.h"
#include "ui/layout/LayoutHelpers.h"
#include "ui/motion/Rotators.h"
#include "ui/navbar/NavBarController.h"
#include "ui/texts/TimerView.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float PageWidth = Theme::ScreenWidth - 2.f * Theme::Margin;
// Also counted in the fixed heights of the offers, chests and pack sections, so a change here
// resizes those sections along with their bands.
constexpr float HeaderHeight = 120.f;
constexpr float SectionGap = 56.f;
constexpr float CellGap = 30.f;
constexpr Rect DefaultHeaderUv{0.f, 0.f, 4.5f, 1.75f};
constexpr float PageHeaderHeight = 420.f;
/// The band's end that the card offers' timer takes, its longest time in any language and the gap before it.
constexpr float OffersTitleRightRoom = 320.f;

/// Marks the top and the bottom of a section, so that its toggler knows when it shows.
Handle<DisableOutsideViewport> Toggler(Node& section, const Handle<Node>& viewport) {
    // The markers have no size and are anchored to the edges, so they follow the section if its
    // height changes. The section's pair scrolls with the page, while the viewport's pair stays
    // still. Each call adds its own pair to the viewport.
    auto& toggler = section.Add<DisableOutsideViewport>();
    toggler.HighestPoint = Group(section, "Top").Size(0.f).At(Anchor::Top, 0.f, 0.f);
    toggler.LowestPoint = Group(section, "Bottom").Size(0.f).At(Anchor::Bottom, 0.f, 0.f);
    toggler.ViewportTop = Group(*viewport, "ViewTop").Size(0.f).At(Anchor::Top, 0.f, 0.f);
    toggler.ViewportBottom = Group(*viewport, "ViewBottom").Size(0.f).At(Anchor::Bottom, 0.f, 0.f);
    return &toggler;
}

} // namespace

Handle<Label> CharactersShopScreenView::SectionTitle(Node& header, const Kit::Caption& caption, float rightRoom) {
    // The left end keeps its fixed room whatever `rightRoom` is. With 320 on the right against 130
    // on the left, the middle of the title's box moves (320 - 130) / 2 = 95 units left of the
    // band's middle.
    return Title(header, caption, Theme::HeadingText * 0.85f).Fill({.left = SectionTitleRoom, .right = rightRoom});
}

Ref<CharactersShopScreenView> CharactersShopScreenView::Build(Node& parent) {
    Draft root(parent, "CharactersShop");
    auto& view = root->Add<CharactersShopScreenView>();
    Node& content = view.CreateContent(UITransitions::Slide());
    Sea(content);

    const auto header = Picture(content).Tint(Colors::White.WithAlpha(0.22f)).Dock(Anchor::Top, PageHeaderHeight);
    header->SetTexture(Art::Get("home/pattern")->GetTexture());
    header->SetUvRect(DefaultHeaderUv);
    view._headerImage = header;
    const auto streak =
        Box(header, Colors::White.WithAlpha(0.35f), 0.f).Size(140.f, 900.f).Tilt(-20.f).On(Anchor::Center);
    streak.Add<PrismFlare>(&streak.GetRect(), 1.2f, 3.5f);

    // The page scrolls under the currency header's strip, not behind its counters.
    const auto scroll = ScrollColumn(content, SectionGap,
                                     {.left = Theme::Margin,
                                      .bottom = NavBarController::BarHeight + 60.f,
                                      .right = Theme::Margin,
                                      .top = PageTopInset - HeaderView::Height})
                            .Fill({.top = HeaderView::Height});
    // The scroll area starts HeaderView::Height down and its padding adds PageTopInset minus that
    // same height, so at rest the first section sits 240 units from the top whatever the currency
    // header's height.
    view._scrollView = scroll;
    Node& page = scroll.content;
    // The page's parent is the window it scrolls in. The togglers need this node and not the page,
    // which moves together with the sections.
    const Handle<Node> viewport = RectTransform::Of(page).ParentRect()->Owner();

    // The deals: the free gift, the free coins or the classic chest, and the outfit of the week.
    const auto deals = Group(page, "Deals").Size(PageWidth, OutfitsDealItemview::ContainerHeightWithoutOffer);
    AsColumn(deals, CellGap);
    view.SectionTitle(view.BuildSectionHeader(0, deals, {PageWidth, HeaderHeight}), "Shop/Deals");
    const auto dealRow = Row(deals, CellGap).Size(PageWidth, ShopItemParts::DealHeight);
    view._cardFreeDealItem = CardFreeDealItem::Build(dealRow);
    // The free coins and the classic chest fill the same cell of the row, so only one of them
    // should be active at a time. The chest starts switched off.
    const auto centre = Group(dealRow, "Centre").Size(ShopItemParts::DealWidth, ShopItemParts::DealHeight);
    view._coinsFreeDealItem = CoinsFreeDealItem::Build(centre);
    view._classicChestDealItem = ClassicChestDealItem::Build(centre);
    view._classicChestDealItem->Owner().SetActive(false);
    // Besides its parent, the outfit view gets the rect of the whole deals section, which was
    // sized above for the case without an offer.
    view._outfitDealView = OutfitsDealItemview::Build(deals, &deals.GetRect());
    view._sectionTogglers[0] = Toggler(deals, viewport);

    // The day's card offers.
    const auto offers =
        Group(page, "CardOffers").Size(PageWidth, HeaderHeight + CellGap + CardOfferShopItem::BaseHeight);
    AsColumn(offers, CellGap);
    Node& offersHeader = view.BuildSectionHeader(1, offers, {PageWidth, HeaderHeight});
    // The timer's pill is wider than the band's end ("13 soat 59 daq"): the title keeps to the room beside it.
    view.SectionTitle(offersHeader, "Shop/CardOffers", OffersTitleRightRoom);
    const auto offersTimer = Pill(offersHeader, "clock", {}, 70.f).At(Anchor::Right, 30.f, 0.f);
    const auto refresh =
        IconButton(offersHeader, "Refresh", "refresh", Tones::Reward).Size(96.f).At(Anchor::Left, 16.f, 0.f).Hidden();
    view._cardOffersRefreshButton = refresh;
    const auto cards = Row(offers, 24.f).Size(PageWidth, CardOfferShopItem::BaseHeight);
    // The section component sits on the row of cards, not on the outer group, so its timer, which
    // lives in the band, has to be handed to it.
    auto& section = cards.Add<CardOffersShopSection>();
    section._timer = &offersTimer.Add<TimerView>(offersTimer.label);
    for (int index = 0; index < 3; ++index) {
        const Ref<CardOfferShopItem> card = CardOfferShopItem::Build(cards);
        card->SetLayoutGroup(cards);
        // Cards are stored in the order they are built, so an index in `_shopItems` is also the
        // card's place in the row.
        section._shopItems.emplace_back(card);
    }
    view._cardOffersSection = &section;
    view._sectionTogglers[1] = Toggler(offers, viewport);

    // Chests of cards.
    const auto chests =
        Group(page, "Chests").Size(PageWidth, HeaderHeight + CellGap + 2.f * ShopItemParts::PackHeight + CellGap);
    // The height above is the band, a gap, two rows of packs and the gap between them: 120 + 30 +
    // 30 = 180 units plus twice PackHeight. Four slots in two columns make those two rows; a
    // higher SlotsCount needs a taller section.
    AsColumn(chests, CellGap);
    Node& chestsHeader = view.BuildSectionHeader(2, chests, {PageWidth, HeaderHeight});
    // Built without a caption, unlike the other titles, and kept in a handle so that the text can
    // be set later.
    view._chestsTitle = view.SectionTitle(chestsHeader, {});
    const auto info = SymbolButton(chestsHeader, "Info", "info").Size(96.f).At(Anchor::Right, 16.f, 0.f);
    view._moreInfosButton = info;
    const auto chestGrid = Grid(chests, 2, {ShopItemParts::DealWidth, ShopItemParts::PackHeight}, CellGap);
    for (int index = 0; index < SlotsCount; ++index) {
        // The slot's index is cast straight to a rarity, so the chests follow the order of the
        // enum's values, and 0 to 3 must all be valid rarities.
        view._chestSlots[index] = ChestShopItem::Build(chestGrid, static_cast<CharacterRarityType>(index));
    }
    const auto explanation =
        FadeGroup(chests, "Explanation").Size(PageWidth - 80.f, 360.f).At(Anchor::Top, 0.f, 140.f).Hidden();
    // The explanation starts 140 units below the section's top, 20 below the 120-unit band, which
    // leaves the info button uncovered while it shows.
    Panel(explanation, Tones::Paper).Fill();
    Paragraph(explanation, "Shop/ChestsExplanation", Theme::BodyText).Fill(40.f);
    view._moreInfos = explanation;
    view._chestSection = chests;
    view._sectionTogglers[2] = Toggler(chests, viewport);

    // Gems from the store, then coins for gems.
    const std::array<std::pair<Currency, std::string_view>, 2> packs{
        {{Currency::GE, "Shop/Gems"}, {Currency::CO, "Shop/Coins"}}};
    // The first pass builds gems as section 3 and scroll target 0, the second coins as section 4
    // and scroll target 1. Code that scrolls to a currency depends on this order.
    for (int which = 0; which < 2; ++which) {
        const auto [currency, title] = packs[which];
        // The node's name is the title key without its first five characters, "Shop/": "Shop/Gems"
        // gives "Gems". A key with another prefix would need another offset.
        const auto packSection =
            Group(page, std::string(title.substr(5)))
                .Size(PageWidth, HeaderHeight + CellGap + 2.f * ShopItemParts::PackHeight + CellGap);
        AsColumn(packSection, CellGap);
        view.SectionTitle(view.BuildSectionHeader(3 + which, packSection, {PageWidth, HeaderHeight}),
                          std::string(title));
        view._scrollTargets[which] = &packSection.GetRect();
        const auto grid = Grid(packSection, 2, {ShopItemParts::DealWidth, ShopItemParts::PackHeight}, CellGap);
        auto& items = currency == Currency::GE ? view._gemsItems : view._coinsItems;
        for (int index = 0; index < SlotsCount; ++index) {
            // The item receives both a number counted from 1 and its slot counted from 0: the last
            // of the four gets 4 and 3.
            items[index] = CardShopCurrencyItem::Build(grid, currency, index + 1, index);
        }
        view._sectionTogglers[3 + which] = Toggler(packSection, viewport);
    }

    view._ftueExcluded = {offers, offersTimer, refresh, chests};
    auto& disabler = page.Add<LayoutElementsDisabler>();
    disabler.LayoutRoot = &RectTransform::Of(page);
    view._layoutElementsDisabler = &disabler;

    // The confetti's parent is the content, not the page, so it does not scroll away with the
    // sections.
    view.BuildConfetti(content);
    // The shop stays built behind the other screens: its parts are switched off and on over a few frames.
    UIViewActivationWorker& worker = view.UseActivationWorker();
    // This runs after the sections are built, because the search finds only spinners that already
    // exist. Inactive nodes are included since parts such as the classic chest start switched off,
    // and their spinners would otherwise be missed.
    for (const Handle<LoadingRotation>& spinner : content.GetAllInChildren<LoadingRotation>(Search::IncludeInactive)) {
        worker.Add(UIViewActivationWorker::ActivationList::Behaviours, *spinner);
    }
    // Waking comes last, so the view does not start with handles that are still empty.
    return root.Wake(view);
}

} // namespace Corvel
