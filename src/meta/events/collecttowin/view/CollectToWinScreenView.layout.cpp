/*
 * Builds the node tree of the collect-to-win screen in code and gives the view handles to the
 * parts it changes later. The tree has a header with the art, title and timer, a panel that holds
 * the fill bar beside the milestone bubbles, and a Continue button at the bottom. Images that take
 * the theme's look are gathered in lists as they are made. The sizes and insets depend on one
 * another, so a change to one band has to be checked against its neighbours.
 */
#include "meta/events/collecttowin/view/CollectToWinScreenView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "meta/events/collecttowin/view/CollectToWinBubbleLayoutView.h"
#include "meta/events/collecttowin/view/CollectToWinFillbarView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float BarWidth = 86.f;
constexpr float BarLeft = 80.f;
/// The bar and the milestones share these ends, so that a milestone stands level with the fill that reaches it.
constexpr float BarBottom = 90.f;
constexpr float BarTop = 130.f;
constexpr float HeaderHeight = 430.f;
// The header starts 20 from the top and is 430 tall, so it ends at 450 and leaves a gap of 30
// before the panel.
constexpr float PanelTop = 480.f;
/// Clear of Continue, which stands 70 above the bottom and is 200 tall.
constexpr float PanelBottom = 300.f;

} // namespace

Ref<CollectToWinScreenView> CollectToWinScreenView::Build(Node& parent) {
    Draft root(parent, "CollectToWin");
    auto& view = root->Add<CollectToWinScreenView>();
    Node& content = view.CreateContent(UITransitions::EventScreen());
    Sea(content);
    view._background = FadeGroup(content, "Background").Fill();

    // The outer group fixes where the header rests, and the inner one is what the view keeps as
    // _header. The view's hidden offset of 480 is more than the 450 the header reaches down, so a
    // shift that far upwards takes it off the screen.
    const auto place = Group(content, "HeaderPlace").Size(1000.f, HeaderHeight).At(Anchor::Top, 0.f, 20.f);
    const auto header = Group(place, "Header").Fill();
    view._header = header.GetRect();
    const auto art = Row(header, 24.f).Size(700.f, 180.f).At(Anchor::Top, 0.f, 0.f);
    view._collectibleImages.push_back(Icon(art, "star", 140.f));
    view._winTextImage = Icon(art, "sparkles", 180.f);
    view._collectibleImages.push_back(Icon(art, "star", 140.f));
    const auto ribbon = Ribbon(header, "CollectToWin/Title").Size(760.f, 140.f).At(Anchor::Top, 0.f, 180.f);
    view._themeShadowImages.push_back(ribbon);
    const auto timer = Pill(header, "stopwatch", {}).Width(380.f).At(Anchor::Top, 0.f, 335.f);
    view._timerText = timer.label;

    // The panel keeps to a phone's width in the middle of a wider window, where its bar is placed for.
    const auto page = Page(content);
    const auto panel =
        FadeGroup(page, "Panel").Fill({.left = 36.f, .bottom = PanelBottom, .right = 36.f, .top = PanelTop});
    view._panelCanvasGroup = panel;
    const auto card = Card(panel).Fill();
    view._themeSecondaryImages.push_back(Box(card, Colors::White, Theme::Corner).Fill(Insets::All(14.f)));
    // White at 0.55 alpha pales whatever colour the theme box beneath it has.
    Box(card, Colors::White.WithAlpha(0.55f), Theme::Corner).Fill(Insets::All(14.f));

    // The right inset is what remains of the expected card width W, the screen less two margins,
    // so the bar comes out at W - 80 - (W - 80 - 86) = 86. On a card of another width the bar
    // would stretch or shrink by the difference.
    const auto bar = Group(card, "Fillbar")
                         .Fill({.left = BarLeft,
                                .bottom = BarBottom,
                                .right = Theme::ScreenWidth - 2.f * Theme::Margin - BarLeft - BarWidth,
                                .top = BarTop});
    auto& fillbar = bar.Add<CollectToWinFillbarView>();
    view._fillbarView = fillbar;
    const auto track = Box(bar, Theme::Ink.WithAlpha(0.25f), BarWidth / 2.f).Fill();
    fillbar.fillContainer = track.GetRect();
    // The shadow is 12 wider than the fill and sits 6 lower, so it shows by 6 on both sides. Both
    // start with no height, as an empty bar.
    const auto shadow = Box(track, Theme::Ink, BarWidth / 2.f).Named("Shadow").At(Anchor::Bottom, 0.f, -6.f);
    shadow.GetRect().SetSizeDelta({BarWidth + 12.f, 0.f});
    fillbar._shadow = shadow;
    const auto fill = Box(track, Colors::White, BarWidth / 2.f).Named("Fill").At(Anchor::Bottom, 0.f, 0.f);
    fill.GetRect().SetSizeDelta({BarWidth, 0.f});
    fillbar.fill = fill.GetRect();
    view._themePrimaryImages.push_back(fill);
    const auto amount = Group(track, "Amount").Size(180.f, 96.f).At(Anchor::Bottom, 0.f, 0.f);
    // With the pivot in the middle, the tag's position means its centre and not its lower edge.
    amount.GetRect().SetPivot({0.5f, 0.5f});
    fillbar.playerAmountPanel = amount.GetRect();
    const auto amountTag = Card(amount, Tones::Night).Fill();
    fillbar.playerAmountText = Title(amountTag, {}, Theme::HeadingText).Fill(Insets::All(6.f));

    const auto bubbles =
        Group(card, "Bubbles").Fill({.left = 220.f, .bottom = BarBottom, .right = 24.f, .top = BarTop});
    view._bubbleLayoutView = bubbles.Add<CollectToWinBubbleLayoutView>();

    const auto back = TextButton(content, "Continue", "CollectToWin/Continue", Tones::Go, ButtonSize::Large)
                          .At(Anchor::Bottom, 0.f, 70.f)
                          .Hidden();
    view._backButton = back;
    PressOnEnter(back.GetNode());
    // Continue is the screen's only way out.
    PressOnEscape(back.GetNode());
    view._blockerRoot = Group(content, "Blockers").Fill();
    return root.Wake(view);
}

} // namespace Corvel
