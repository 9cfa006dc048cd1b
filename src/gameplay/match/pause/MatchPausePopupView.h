#pragma once

#include "ui/framework/UIPopupView.h"

namespace Corvel {

class UIButtonView;

struct MatchPausePopupData : PopupData {
    Action OnResume;
    Action OnLeave;
    /// The panel was closed by the game, not answered: a screen that took its place must not find the match held.
    Action OnDismiss;
};

/// The small panel of a match that the player has paused: play on, or leave the match.
class MatchPausePopupView final : public UIPopupViewWith<MatchPausePopupData> {
public:
    static Ref<MatchPausePopupView> Build(Node& parent);

private:
    void OnWake() override;
    void Initialize(const MatchPausePopupData& /*data*/) override { _answered = false; }
    void OnClose() override;
    void Answer(bool resumes);

    Handle<UIButtonView> _resume;
    Handle<UIButtonView> _leave;
    bool _answered = false;
};

} // namespace Corvel
