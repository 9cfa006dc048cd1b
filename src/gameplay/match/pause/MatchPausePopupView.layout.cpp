/*
 * Builds the pause panel's nodes: a title, a message and the two answer buttons, handed to the
 * view before it wakes.
 */
#include "gameplay/match/pause/MatchPausePopupView.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<MatchPausePopupView> MatchPausePopupView::Build(Node& parent) {
    Draft root(parent, "MatchPause");
    auto& view = root->Add<MatchPausePopupView>();
    const auto popup = Popup(view.CreateContent(UITransitions::Popup()), "Pause/Title");
    Paragraph(popup, "Pause/Message").Named("Message");
    const auto resume = TextButton(popup, "Resume", "Pause/Resume").WithIcon("play").Wide();
    // Escape both opens and closes the panel, as a pad's Start does.
    PressOnEnter(resume);
    // Escape goes to the resume button, so it takes the same path as a click and never leaves the
    // match.
    PressOnEscape(resume);
    view._resume = resume;
    view._leave = TextButton(popup, "Leave", "Pause/Leave", Tones::Danger).WithIcon("exit").Wide();
    // OnWake subscribes to both buttons, so their handles must be set by now.
    return root.Wake(view);
}

} // namespace Corvel
