/*
 * Builds the season screen's node tree and stores each part in the view's handles. Whatever has to
 * travel with the map, such as the player's figure, the progress bubbles and the stadium badge,
 * hangs under the road, which is the scroll's content. The band's anchors, the edge bubbles and
 * the buttons hang under the screen's content and stay put while the road moves. Three rising
 * sorting orders keep the figure under the road's bubbles and those under the overlay.
 */
#include "meta/chapters/season/ChaptersSeasonScreenView.h"

#include "engine/art/Art.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/Template.h"
#include "meta/chapters/season/ChaptersMapBackground.h"
#include "meta/chapters/season/PlayerProgressBubble.h"
#include "meta/levelend/country/SkinDisplayView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/motion/UIScrollTransform.h"
#include "ui/navbar/NavBarController.h"

namespace Corvel {

using namespace Kit;

namespace {

// The base of three layers: the figure uses this order, the road's bubbles one more and the
// overlay two more. Raising one of them alone could put a bubble behind the figure.
constexpr int CharacterOrder = UISortingOrder::MainScreens + 1;
constexpr float CharacterHeight = 250.f;
/// The band in which the player counts as in view: under the header, over the navigation bar.
constexpr float TopBand = 250.f;
// Derived from the bar's height, so a taller navigation bar raises the band's lower edge with it
// and the 40 units between them remain.
constexpr float BottomBand = NavBarController::BarHeight + 40.f;

/// A bubble at one edge with the player's picture; it points the way back to the player.
Handle<RectTransform> PointerBubble(Node& parent, std::string name, bool top, Handle<Image>& preview,
                                    Handle<UIButtonView>& shortcut) {
    // The picture and the button go back to the caller through the two reference parameters, the
    // bubble's rect through the return value.
    auto bubble = Group(parent, std::move(name)).Size(ChaptersSeasonScreenView::BubbleWidth, 300.f);
    RectTransform& rect = bubble.GetRect();
    if (top) {
        // The bubble reaches 60 units past the band toward the screen's edge: at the top its inset
        // is 250 - 60 = 190.
        bubble.At(Anchor::Top, 0.f, TopBand - 60.f);
    } else {
        bubble.At(Anchor::Bottom, 0.f, BottomBand - 60.f);
    }
    // The pivot lies on the side of the screen's edge, (0.5, 1) at the top and (0.5, 0) at the
    // bottom, so a change of scale keeps that side in place and the bubble grows inward.
    rect.SetPivot({0.5f, top ? 1.f : 0.f});
    Box(bubble, Tones::Neutral.shade, Theme::Corner).Fill({.bottom = -10.f, .top = 10.f});
    Box(bubble, Tones::Neutral.face, Theme::Corner).Fill();
    Symbol(bubble, top ? "chevron-up" : "chevron-down", 56.f)
        .On(top ? Anchor::Top : Anchor::Bottom, 0.f, top ? 30.f : -30.f);
    preview = Icon(bubble, "", ChaptersSeasonScreenView::BasePreviewSize).On(Anchor::Center);
    shortcut = AsButton(bubble);
    // Zero scale hides the bubble while its node stays active, so showing it means scaling it up,
    // not activating it.
    bubble.GetNode().SetLocalScale(Vector3(0.f));
    return rect;
}

} // namespace

Ref<ChaptersSeasonScreenView> ChaptersSeasonScreenView::Build(Node& parent) {
    Draft root(parent, "Season");
    auto& view = root->Add<ChaptersSeasonScreenView>();
    Node& content = view.CreateContent(UITransitions::Slide());

    const auto viewport = Group(content, "Map").Fill();
    // The map takes a drag anywhere, between the nodes as well.
    Blocker(viewport, "DragArea").Fill();
    RectTransform& roadRect = RectTransform::Create(viewport, "Road");
    // Anchors and pivot sit on the lower edge, so a greater height extends the road upward and its
    // foot stays where it is.
    roadRect.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    roadRect.SetPivot({0.5f, 0.f});
    // The horizontal anchors are stretched, so a width of 0 means exactly the viewport's width;
    // the vertical ones coincide, so the second value is the height itself.
    roadRect.SetSizeDelta({0.f, Theme::ScreenHeight});
    auto& scroll = viewport.Add<ScrollView>(roadRect, VerticalAxis);
    view._scrollRect = scroll;
    // The nodes' layer and the scroll's content are the same rect, which is why anything placed on
    // the layer scrolls with the map.
    view._nodesUisLayer = roadRect;

    const auto fullscreen = Group(content, "Fullscreen").Fill();
    view._background = ChaptersMapBackground::Build(viewport, scroll, fullscreen.GetRect());
    // The drag area stays at index 0 and the road moves up behind index 1, so the background
    // covers the drag area and the nodes are drawn over the background.
    view._background->Owner().SetSiblingIndex(1);
    view._background->SizeWithGround(roadRect);

    const auto character = Group(roadRect.Owner(), "Player").Size(CharacterHeight, CharacterHeight);
    view._skinDisplay = SkinDisplayView::Build(character, CharacterOrder, CharacterHeight);
    // Filling the road gives this group the road's own rect, so a position measured from the
    // road's bottom centre means the same here as on the road itself.
    const auto bubbles = Group(roadRect.Owner(), "Bubbles").Fill().Lift(CharacterOrder + 1);
    view._playerProgressBubble = PlayerProgressBubble::Build(bubbles, /*withGauge=*/true);
    view._stadiumProgressBubble = PlayerProgressBubble::Build(bubbles, /*withGauge=*/false);

    const auto stadium = Group(bubbles, "StadiumRank").Size(220.f, 220.f);
    RectTransform& stadiumRect = stadium.GetRect();
    // Anchored to the road's bottom centre like the nodes and the progress bubbles, so all of them
    // can share one kind of coordinates.
    stadiumRect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    view._stadiumUiRoot = stadiumRect;
    const auto badge = Group(stadium, "Badge").Size(180.f, 120.f).On(Anchor::Center, 0.f, 480.f);
    // The medal is created before the rank, so the number is drawn over it.
    view._stadiumButtonMedal = Icon(badge, "medal-gold", 120.f).On(Anchor::Center);
    view._stadiumButtonRank = Title(badge, {}, 72.f).Fill().Align(Anchor::Center).Tint(Theme::Gold);
    // The medal starts as gold; all three sprites are looked up once here and held by the view.
    view._goldSprite = Art::Get("medal-gold");
    view._silverSprite = Art::Get("medal-silver");
    view._bronzeSprite = Art::Get("medal-bronze");

    const auto band = Group(content, "Band").Fill({.bottom = BottomBand, .top = TopBand});
    // Each marker is pinned to its edge of the band, so it moves with the insets and needs no
    // numbers of its own.
    view._topAnchor = Group(band, "TopAnchor").Size(10.f, 10.f).At(Anchor::Top).GetNode();
    view._bottomAnchor = Group(band, "BottomAnchor").Size(10.f, 10.f).At(Anchor::Bottom).GetNode();

    // A child of the screen's content and not of the road, so the edge bubbles and buttons do not
    // scroll away.
    const auto overlay = Group(content, "Overlay").Fill().Lift(CharacterOrder + 2);
    Handle<Image> topPreview;
    Handle<Image> bottomPreview;
    view._topBubble = PointerBubble(overlay, "TopBubble", /*top=*/true, topPreview, view._topShortcut);
    view._bottomBubble = PointerBubble(overlay, "BottomBubble", /*top=*/false, bottomPreview, view._bottomShortcut);
    view._currentSkinPreviews = {topPreview, bottomPreview};
    // Each bubble gets a component of its own with the same range, 24 units either way around
    // zero, so both sway alike.
    for (const Handle<RectTransform>& bubble : {view._topBubble, view._bottomBubble}) {
        auto& sway = bubble->Owner().Add<UIScrollTransform>();
        sway.Channels[0].OutputRange = {-24.f, 24.f};
    }

    // With the inset of 150 the buttons hang above the band, whose upper edge lies at 250.
    const auto buttons = Group(overlay, "Buttons").Fill({.top = 150.f});
    view._explanationButton = IconButton(buttons, "Explanation", "question").At(Anchor::TopLeft, Theme::Margin, 0.f);
    view._leaderboardButton =
        IconButton(buttons, "Leaderboard", "trophy", Tones::Reward).At(Anchor::TopRight, Theme::Margin, 0.f);
    // Waking comes last, so code that runs on waking finds the handles set above.
    return root.Wake(view);
}

} // namespace Corvel
