#pragma once

#include "ui/framework/UIPopupView.h"

namespace Corvel {

class ChaptersExplanationSequence;
class UIButtonView;

/// Tells how the season works: paint and knock out rivals for drops, which move you along the road, whose levels pay.
class ChaptersExplanationPopupView final : public UIPopupView {
public:
    static Ref<ChaptersExplanationPopupView> Build(Node& parent);

    const Handle<ChaptersExplanationSequence>& Sequence() const { return _sequence; }

private:
    void OnWake() override;
    void OnOpen() override;
    void OnOpened() override;
    void OnClosed() override;
    void OnCloseClicked();

    Handle<ChaptersExplanationSequence> _sequence;
    Handle<UIButtonView> _closeButton;
    Handle<UIButtonView> _overlayButton;
};

} // namespace Corvel
