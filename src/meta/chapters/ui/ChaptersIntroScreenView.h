#pragma once

#include "ui/framework/UIScreenView.h"

namespace Corvel {

class UIButtonView;

/// The season's introduction, shown once before the player first enters the chapter. Closing it enters.
class ChaptersIntroScreenView final : public UIScreenView {
public:
    enum class OpeningType { Automatic = 0, Manual = 1 };

    static Ref<ChaptersIntroScreenView> Build(Node& parent);
    static void TrackShown(OpeningType trigger);

private:
    void OnOpen() override;
    void OnClose() override;
    void OnCloseButtonClick();
    void OnInfoButtonClick();

    Handle<UIButtonView> _closeButton;
    Handle<UIButtonView> _infoButton;
};

} // namespace Corvel
