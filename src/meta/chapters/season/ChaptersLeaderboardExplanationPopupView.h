/*
 * Declares the leaderboard's explanation popup and the data its opener passes in, which says from
 * where it was opened.
 */
#pragma once

#include "meta/chapters/season/ChaptersExplanationSequence.h"
#include "ui/framework/UIPopupView.h"

namespace Corvel {

// The enumerator's name is sent to analytics as the source, so renaming one changes what is
// reported.
enum class ExplanationPopupOrigin { Introduction = 0, Leaderboard = 1, Map = 2 };

struct ExplanationPopupData : PopupData {
    // An opener that sets no origin is reported as Introduction.
    ExplanationPopupOrigin Origin = ExplanationPopupOrigin::Introduction;
};

/// Tells how the stadium's leaderboard works. Closing it marks the first explanation as seen.
class ChaptersLeaderboardExplanationPopupView final : public UIPopupViewWith<ExplanationPopupData> {
public:
    static Ref<ChaptersLeaderboardExplanationPopupView> Build(Node& parent);

    const Handle<ChaptersExplanationSequence>& Sequence() const { return _parts.sequence; }

private:
    void OnWake() override;
    void Initialize(const ExplanationPopupData& data) override;
    void OnOpened() override;
    void OnClosed() override;
    void OnCloseClicked();

    ChaptersExplanationSequence::InPopup _parts;
};

} // namespace Corvel
