#include "meta/missions/weekly/MissionsScreenView.h"

#include "engine/scene/Template.h"
#include "meta/missions/weekly/MissionsDaysListView.h"
#include "meta/missions/weekly/MissionsListItemCursorView.h"
#include "meta/missions/weekly/MissionsListView.h"
#include "meta/missions/weekly/MissionsPrizePanelView.h"
#include "ui/kit/Kit.h"
#include "ui/navbar/NavBarController.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float TopInset = 230.f;
// Behind the chapter's level panel, which stands 200 below the top and is 250 high.
constexpr float ParticlesBandTop = 170.f;
constexpr float ParticlesBandHeight = 310.f;

} // namespace

Ref<MissionsScreenView> MissionsScreenView::Build(Node& parent) {
    Draft root(parent, "WeeklyMissions");
    auto& view = root->Add<MissionsScreenView>();
    Node& content = view.CreateContent(UITransitions::Slide());
    Sea(content);
    // The week keeps to a phone's width in the middle of a wider window.
    const auto column = Column(content, 26.f)
                            .Named("Week")
                            .Fill()
                            .Width(Theme::ScreenWidth)
                            .Pad(Insets{Theme::Margin, NavBarController::BarHeight + 30.f, Theme::Margin, TopInset})
                            .Align(Anchor::Top);
    Ribbon(column, "WeeklyMissions/title");
    view._daysListView = MissionsDaysListView::Build(column);
    view._prizePanelView = MissionsPrizePanelView::Build(column);
    view._daysListView->SetPrizeArrow(view._prizePanelView->Arrow());
    view._missionsListView = MissionsListView::Build(column);
    // Over the whole screen, so that a claimed mission's card can fly up to the day's prize.
    const auto cursor = MissionsListItemCursorView::Build(Group(content, "Cursor").Fill());
    view._missionsListView->SetCursor(cursor, view._prizePanelView->RewardTransform());
    view._particlesOverlay = Box(content, Theme::Glass, 0.f)
                                 .Named("ChapterParticles")
                                 .Size(Theme::ScreenWidth, ParticlesBandHeight)
                                 .At(Anchor::Top, 0.f, ParticlesBandTop)
                                 .Hidden();
    return root.Wake(view);
}

} // namespace Corvel
