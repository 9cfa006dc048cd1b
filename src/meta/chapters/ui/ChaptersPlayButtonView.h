#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "meta/chapters/ChapterDataModel.h"

namespace Corvel {

class HomeScreenView;
class Node;
class UIButtonView;
class UIController;

/// The home's play area in the chapter era: a play button for each progression, and the World and Season switches
/// that flip between them, locked until the season opens.
class ChaptersPlayButtonView final : public AsyncBehaviour {
public:
    static Ref<ChaptersPlayButtonView> Build(Node& parent);

    void Initialize(HomeScreenView& homeScreenView);
    void OnScreenOpen();
    /// Where the first week's mission panel goes.
    Node& FtueAnchor() const;

    void SwapToWorld();
    void SwapToSeason();

private:
    void OnDispose() override;
    void UpdateModeVisuals(ProgressionMode mode);
    void KeepSwitchClearOfPlayLabels();
    void OnProgressionModeChanged(ProgressionMode mode);
    void OnSeasonLockClick();
    void OnWorldPlayClick();
    void OnSeasonPlayClick();

    Handle<UIButtonView> _worldPlayButton;
    Handle<UIButtonView> _seasonPlayButton;
    Handle<UIButtonView> _worldButton;
    Handle<UIButtonView> _seasonButton;
    Handle<Node> _buttonsContainer;
    Handle<Node> _background;
    Handle<Node> _worldText;
    Handle<Node> _seasonText;
    Handle<Node> _inactiveWorldText;
    Handle<Node> _inactiveSeasonText;
    Handle<Node> _lockImage;
    Handle<Node> _notificationImage;
    /// The mode switch.
    Handle<Node> _panel;
    Handle<Node> _track;
    Handle<Label> _worldPlayLabel;
    Handle<Label> _seasonPlayLabel;
    /// The play labels' size where their strokes keep inside the button.
    float _playLabelSize = 0.f;
    Handle<Node> _ftueAnchor;
    CachedService<UIController> _uiController;
    Handle<HomeScreenView> _homeScreenView;
    bool _isInitialized = false;
    Tween _flip;
};

} // namespace Corvel
