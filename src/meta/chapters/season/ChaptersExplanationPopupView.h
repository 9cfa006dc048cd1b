#pragma once

#include "meta/chapters/season/ChaptersExplanationSequence.h"
#include "ui/framework/UIPopupView.h"

namespace Corvel {

/// Tells how the season works: paint and knock out rivals for drops, which move you along the road, whose levels pay.
class ChaptersExplanationPopupView final : public UIPopupView {
public:
    static Ref<ChaptersExplanationPopupView> Build(Node& parent);

    const Handle<ChaptersExplanationSequence>& Sequence() const { return _parts.sequence; }

private:
    void OnWake() override;
    void OnOpen() override;
    void OnOpened() override;
    void OnClosed() override;
    void OnCloseClicked();

    ChaptersExplanationSequence::InPopup _parts;
};

} // namespace Corvel
