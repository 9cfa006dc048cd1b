/*
 * Builds the overlay in one of two forms: the event-end form has a raised sorting order, a dimmer
 * behind its content and a different win text. Everything that is shown sits under one fading
 * content node, which starts inactive and is turned on by ShowBackground. Among the visible parts
 * stand empty marks, whose positions the animations read as start and end points.
 */
#include "meta/events/teambattle/arena/views/TeamBattleResultPanel.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "meta/events/teambattle/TeamBadgeView.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float BadgeSize = 320.f;
constexpr float GradientHeight = 900.f;
constexpr int EventEndSortingOrder = 10;
constexpr float EventEndDimming = 0.96f;

// Makes a group that draws nothing and serves as a position.
Handle<RectTransform> Mark(Node& parent, std::string name, Anchor anchor, float x, float y) {
    return Group(parent, std::move(name)).Size(BadgeSize).On(anchor, x, y).GetRect();
}

/// A line's height for its text's size, with room for the strokes that rise above and hang below it.
constexpr float InkRoom = 1.4f;

Handle<Node> TextGroup(Node& parent, std::string name, const Caption& verdict, Handle<Label>& team) {
    const auto column = Column(parent, 10.f).Named(std::move(name)).Width(1000.f).At(Anchor::Top, 0.f, 560.f);
    // Each keeps inside a line with room for the long strokes of Nastaliq, which would reach the other's.
    team = Title(column, {}, Theme::DisplayText).Wide().Height(Theme::DisplayText * InkRoom);
    Title(column, verdict, Theme::HeadingText).Wide().Height(Theme::HeadingText * InkRoom)->SetKeepsInkInside(true);
    team->SetKeepsInkInside(true);
    return column->Owner();
}

} // namespace

Ref<TeamBattleResultPanel> TeamBattleResultPanel::Build(Node& parent, bool isEventEnd) {
    Draft root(parent, "ResultPanel");
    auto place = Place(*root).Fill();
    if (isEventEnd) {
        // Over the event screen's pictures, which come after the panels.
        place.Lift(EventEndSortingOrder);
    }
    auto& panel = root->Add<TeamBattleResultPanel>();
    panel._isEventEnd = isEventEnd;
    panel._redColor = TeamBattleController::RedTeamColor;
    panel._blueColor = TeamBattleController::BlueTeamColor;

    const auto content = FadeGroup(*root, "Content").Fill();
    // The overlay lets touches through to what lies under it.
    content->SetBlocksRaycasts(false);
    panel._content = content->Owner();
    panel._contentCanvasGroup = content;
    if (isEventEnd) {
        // It stands over the event's screen, whose texts would show through.
        Box(content, Theme::Ink.WithAlpha(EventEndDimming), 0.f).Named("Dimmer").Fill();
    }
    // Box and gradient are both white, so the colour set later by SetBackgroundColor decides the
    // hue and the gradient only thins it out to nothing.
    const auto gradient = Box(content, Colors::White, 0.f).Named("TopGradient").Dock(Anchor::Top, GradientHeight);
    gradient.Add<GradientEffect>(Colors::White, Colors::White.WithAlpha(0.f));
    panel._topGradient = gradient;

    panel._textGroupWon =
        TextGroup(content, "Won", isEventEnd ? "TeamBattle/WonBattle" : "TeamBattle/Won", panel._teamTextWon);
    // The loss text has no event-end variant, because Show sends an event-end panel to the win
    // sequence.
    panel._textGroupLost = TextGroup(content, "Lost", "TeamBattle/Lost", panel._teamTextLost);

    panel._topPosition = Mark(content, "TopPosition", Anchor::Top, 0.f, -380.f);
    // Origin and target are 260 apart, which is the badge's flight at the end of the event. The
    // target shares its place with the top and progress-bar marks.
    panel._teamBadgeOrigin = Mark(content, "BadgeOrigin", Anchor::Top, 0.f, -120.f);
    panel._teamBadgeTarget = Mark(content, "BadgeTarget", Anchor::Top, 0.f, -380.f);
    panel._progressBarBadgeOrigin = Mark(content, "ProgressBarBadge", Anchor::Top, 0.f, -380.f);
    panel._crownTarget = Mark(content, "CrownTarget", Anchor::Top, 0.f, -240.f);

    const auto badges = Group(content, "Badge").Fill();
    panel._badgeGroup = badges->Owner();
    // The rays are added before the badge, so they are drawn behind it.
    panel._badgeRays = Icon(badges, "particles/rays", BadgeSize * 1.8f).On(Anchor::Top, 0.f, -380.f)->Owner();
    panel._teamBadgeView = TeamBadgeView::Build(badges, BadgeSize);

    const auto crowns = Group(content, "Crown").Fill();
    panel._crownGroup = crowns->Owner();
    panel._crownRays = Icon(crowns, "particles/rays", BadgeSize * 1.4f).On(Anchor::Top, 0.f, -240.f)->Owner();
    // The crown stands at the same place as the CrownTarget mark, and its rays are centred there
    // too.
    panel._crown = Icon(crowns, "crown", 160.f).On(Anchor::Top, 0.f, -240.f).GetRect();
    // Only the content is turned off. The panel's own node stays on, ready for Show.
    content->Owner().SetActive(false);
    return root.Wake(panel);
}

} // namespace Corvel
