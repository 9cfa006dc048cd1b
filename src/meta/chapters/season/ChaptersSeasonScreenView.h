/*
 * Declares the season screen's component and the handles it works through. Build creates the node
 * tree and fills the handles for the map, the scroll, the bubbles and the buttons, so a view added
 * to a node without Build has them empty. The road's content scrolls, while the two edge bubbles
 * lie outside it; a bool named top picks the edge wherever a method deals with one of them. The
 * nodes are kept apart from the layout, in a vector that Build leaves empty.
 */
#pragma once

#include "core/services/CachedService.h"
#include "engine/tween/Tween.h"
#include "ui/framework/UIScreenView.h"

#include <string>
#include <vector>

namespace Corvel {

class ChaptersController;
class ChaptersMapBackground;
class Image;
class Label;
class NodeUi;
class PlayerProgressBubble;
class RectTransform;
class ScrollView;
class SkinDisplayView;
class SkinModel;
class Sprite;
class UIButtonView;

/// The season's road on its map, from the beach at the bottom up to the stadium: the player stands on the level being
/// played, the nodes ahead show their rewards, and two bubbles at the edges lead back to the player once scrolled away.
class ChaptersSeasonScreenView final : public UIScreenView {
public:
    static constexpr std::string_view RankFormat = "#{0}";
    // Both edge bubbles are built with this width, whatever the size of the picture inside them.
    static constexpr float BubbleWidth = 258.f;
    static constexpr float BasePreviewSize = 234.f;
    static constexpr float CpPreviewSize = 292.f;
    static constexpr float BubbleVerticalMargin = 79.f;
    static constexpr float BubbleVerticalOffset = 9.5f;

    ChaptersSeasonScreenView();

    static Ref<ChaptersSeasonScreenView> Build(Node& parent);

    void RefreshRoad();
    void ScrollToPlayer() { ScrollToPlayer(0.5f); }
    void ScrollToPlayer(float duration);
    void CheckBubbleVisibility(bool top);
    bool ShouldBubbleBeVisible(bool top) const;
    void RefreshBubblesHorizontalPosition(float x);

    // The view's own vector, handed out by reference: it follows later changes of the list, and
    // iterators into it do not survive a reassignment.
    const std::vector<Handle<NodeUi>>& Nodes() const { return _nodesUIs; }
    const Handle<ChaptersMapBackground>& Background() const { return _background; }
    const Handle<ScrollView>& Scroll() const { return _scrollRect; }
    RectTransform& ScrollContent() const;
    bool IsBubbleShown(bool top) const;

private:
    void OnWake() override;
    void OnOpen() override;
    void OnOpened() override;
    void OnClosed() override;
    void OnLateUpdate() override;

    std::vector<Handle<NodeUi>> CreateNodes();
    Task<> LoadBubbleSkinPreviews(Handle<SkinModel> currentSkin, CancellationToken token);
    void OnExplanationClicked();
    void OnLeaderboardClick();
    void OnShortcutPressed();

    CachedService<ChaptersController> _chaptersController;
    Handle<ChaptersMapBackground> _background;
    Handle<ScrollView> _scrollRect;
    float _scrollMaxOvershoot = 300.f;
    // Built with a gauge, so it carries a level line and a bar of points against the threshold.
    Handle<PlayerProgressBubble> _playerProgressBubble;
    // Built without a gauge, so its level label and gauge handles stay empty.
    Handle<PlayerProgressBubble> _stadiumProgressBubble;
    Handle<SkinDisplayView> _skinDisplay;
    Handle<RectTransform> _nodesUisLayer;
    Handle<RectTransform> _stadiumUiRoot;
    // Small marker nodes on the upper and lower edges of the inset band; their positions give its
    // limits whatever the screen's height.
    Handle<Node> _topAnchor;
    Handle<Node> _bottomAnchor;
    Handle<RectTransform> _topBubble;
    Handle<RectTransform> _bottomBubble;
    Handle<Label> _stadiumButtonRank;
    Handle<Image> _stadiumButtonMedal;
    Handle<UIButtonView> _explanationButton;
    Handle<UIButtonView> _leaderboardButton;
    Handle<UIButtonView> _topShortcut;
    Handle<UIButtonView> _bottomShortcut;
    // The top bubble's picture comes first and the bottom one's second, the order in which Build
    // stores them.
    std::vector<Handle<Image>> _currentSkinPreviews;
    Ref<Sprite> _bronzeSprite;
    Ref<Sprite> _silverSprite;
    Ref<Sprite> _goldSprite;
    std::vector<Handle<NodeUi>> _nodesUIs;
    std::string _loadedPreviewsSkinId;
    Tween _topTransition;
    Tween _botTransition;
    Tween _scrollTween;
};

} // namespace Corvel
