/*
 * Builds the node trees for the badge and the rank plate, and stores handles to the parts that
 * SetData recolours or swaps later. The parts have neutral colours and no rank sprite until then.
 * They are added from back to front, so the order of the calls decides what covers what.
 */
#include "meta/missions/xproad/XPRoadBadgeView.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float IconShare = 0.62f;
constexpr float StarShare = 0.3f;
// Above 1, so that the white disc behind the face shows as a rim: at size 100 it is 112 wide and
// stands out by 6 all round.
constexpr float RimShare = 1.12f;

} // namespace

Ref<XPRoadBadgeView> XPRoadBadgeView::Build(Node& parent, float size) {
    Draft root(parent, "Badge");
    auto& badge = root->Add<XPRoadBadgeView>();
    const auto face = Group(root, "Face").Size(size).On(Anchor::Center);
    GroundShadow(face, size * 0.9f).On(Anchor::Bottom, 0.f, -size * 0.04f);
    Disc(face, Colors::White, size * RimShare).On(Anchor::Center);
    badge._disc = Disc(face, Tones::Neutral.face, size).On(Anchor::Center);
    Disc(face, Colors::White.WithAlpha(0.22f), size * 0.8f).On(Anchor::Center, 0.f, size * 0.05f);
    badge._badgeImage = Icon(face, {}, size * IconShare).On(Anchor::Center);
    // The negative gap makes the stars overlap: at size 100, three stars of 30 with gaps of -4
    // span 82.
    const auto stars = Row(face, -size * 0.04f).On(Anchor::Bottom, 0.f, -size * 0.06f).Height(size * StarShare);
    for (int i = 0; i < MaxStars; ++i) {
        badge._starImages.push_back(Icon(stars, "star", size * StarShare));
    }
    return root.Wake(badge);
}

Ref<XPRoadRankLabelView> XPRoadRankLabelView::Build(Node& parent) {
    Draft root(parent, "RankLabel");
    auto& label = root->Add<XPRoadRankLabelView>();
    const auto plate = Group(root, "Plate").Fill().Clip();
    label._darkPanel = Box(plate, Tones::Neutral.shade, Theme::SmallCorner).Fill();
    // Stops 10 units short of the bottom, where the dark panel shows through as a lower edge.
    label._mainPanel = Box(plate, Tones::Neutral.face, Theme::SmallCorner).Fill({.bottom = 10.f});
    label._lightPanel = Box(plate, Colors::White, Theme::SmallCorner).Dock(Anchor::Top, 22.f, 8.f, 14.f);
    // Added after the three panels so that a rank's own background covers them, yet stays under
    // the gleam and the name.
    label._overrideImages.push_back(Icon(plate, {}, 10.f).Fill().Hidden());
    label._reflection = Box(plate, Colors::White.WithAlpha(0.3f), 0.f).Size(80.f, 200.f).On(Anchor::Center).Hidden();
    // As large as the plate holds, so that a rank reads in the smallest window; a long one shrinks to its width.
    label._rankLabel =
        Title(plate, {}, Theme::HeadingText).Fill({.left = 20.f, .bottom = 14.f, .right = 20.f, .top = 4.f});
    return root.Wake(label);
}

} // namespace Corvel
