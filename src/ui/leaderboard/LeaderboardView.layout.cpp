/*
 * Builds the leaderboard's popup: a canvas group over the whole owner, then the panel with its
 * animator, close button and list, which takes the view itself as its source.
 */
#include "ui/leaderboard/LeaderboardView.h"

#include "engine/animation/Animator.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

// On "Open" the panel grows from 0.8 of its size past full to 1.04, then falls back to 1.
AnimatorController PanelStates() {
    return {.states = {
                {.name = "LeaderboardOpenIdle"},
                {.name = "Opening",
                 .when = {When::On("Open")},
                 .clip = {.tracks = {Animate::Scale("", {{0.f, 0.8f}, {0.18f, 1.04f}, {0.28f, 1.f}})}}},
            }};
}

} // namespace

void AnyLeaderboardView::BuildPanel(const char* titleTerm, float itemHeight) {
    _itemHeight = itemHeight;
    _canvasGroup = Place(Owner()).Fill().Add<CanvasGroup>();
    // Building alone shows nothing; the popup stays transparent until the alpha is raised.
    _canvasGroup->SetAlpha(0.f);

    const auto panel = Popup(Owner(), titleTerm);
    _animator = panel.Add<Animator>(PanelStates());
    _closeButton = CloseButton(panel);
    _listScroller = List(panel, 12.f, Insets::All(8.f)).Height(1100.f);
    _listScroller->SetSource(*this, *this);
}

} // namespace Corvel
