#pragma once

#include "engine/assets/AssetHandle.h"
#include "ui/framework/UIScreenView.h"

#include <array>

namespace Corvel {

class Image;
class Sprite;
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
    /// The first of the season's characters, who wait on its road.
    Task<> ShowFamilyAsync(CancellationToken token);

    Handle<UIButtonView> _closeButton;
    Handle<UIButtonView> _infoButton;
    std::array<Handle<Image>, 3> _family;
    std::array<AssetHandle<Sprite>, 3> _familyIcons;
};

} // namespace Corvel
