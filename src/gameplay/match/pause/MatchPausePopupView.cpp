/*
 * Turns a click or an outside close into one callback per showing; Initialize rearms it for the
 * next.
 */
#include "gameplay/match/pause/MatchPausePopupView.h"

#include "ui/components/buttons/UIButtonView.h"

namespace Corvel {

void MatchPausePopupView::OnWake() {
    _resume->Click.Subscribe(this, [this] { Answer(/*resumes=*/true); });
    _leave->Click.Subscribe(this, [this] { Answer(/*resumes=*/false); });
}

void MatchPausePopupView::Answer(bool resumes) {
    // Set before Close, so that OnClose finds the panel answered and does not report a dismissal
    // as well. A second click ends here.
    if (std::exchange(_answered, true)) {
        return;
    }
    // A copy: closing may let the data go.
    const Action answer = resumes ? Data().OnResume : Data().OnLeave;
    Close();
    if (answer) {
        answer();
    }
}

void MatchPausePopupView::OnClose() {
    if (!std::exchange(_answered, true) && HasData() && Data().OnDismiss) {
        const Action dismissed = Data().OnDismiss;
        dismissed();
    }
}

} // namespace Corvel
