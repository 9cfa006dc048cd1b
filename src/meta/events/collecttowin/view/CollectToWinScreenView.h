#pragma once

#include "engine/assets/AssetHandle.h"
#include "meta/events/collecttowin/CollectToWinStateModel.h"
#include "sdk/ads/Placement.h"
#include "ui/framework/UILease.h"
#include "ui/framework/UIScreenView.h"
#include "ui/transitions/InPlaceTransitions.h"

#include <deque>
#include <functional>
#include <vector>

namespace Corvel {

class CanvasGroup;
class CollectToWinBubbleLayoutView;
class CollectToWinFillbarView;
class CollectToWinPrizeBubbleView;
class Image;
class Label;
class RectTransform;
class TemplateAsset;
class UIButtonView;
struct ChestPrize;
enum class ChestType;

struct CollectToWinScreenData : ScreenData {
    /// The player tapped the home button, rather than the home screen asking.
    bool IsFromMainMenu = false;
    CollectToWinStateModel Model;
    std::function<void()> OnClosed;
};

/// The collect-to-win screen: the week's theme, the bar of collected collectibles, one bubble for each milestone and
/// the time left, and the sequence that hands out each milestone's prizes.
class CollectToWinScreenView final : public UIScreenViewWith<CollectToWinScreenData>,
                                     public IUIEventScreenTransitionTarget {
public:
    static Ref<CollectToWinScreenView> Build(Node& parent);

    /// The opening sequence.
    Task<> Play();
    /// Grants the milestone's prizes, one after another.
    Task<> PlayRewardMilestoneAnimation(CollectToWinMilestoneModel* milestone, Placement prizePlacement);
    void ShowContinueButton();
    Task<> ShowAndWaitForChestPopup(ChestType chestType, Ref<ChestPrize> chestPrize, Handle<RectTransform> origin);
    TimeSpan GetTimeLeft() const;

private:
    void OnWake() override;
    void Initialize(const CollectToWinScreenData& data) override;
    void OnOpen() override;
    void OnClosed() override;
    void OnDispose() override;
    Handle<Node> InputBlockerParent() const override { return _blockerRoot; }
    Handle<Node> TransitionPanel() const override;
    void OnBackClicked();
    void ReleaseHandles();
    Task<> UpdateTimer(CancellationToken token);
    Task<> PlayAsync(CancellationToken token);
    void SetHeaderY(float y) const;

    Handle<CollectToWinBubbleLayoutView> _bubbleLayoutView;
    Handle<UIButtonView> _backButton;
    Handle<CanvasGroup> _background;
    Handle<CanvasGroup> _panelCanvasGroup;
    Handle<Label> _timerText;
    Handle<CollectToWinFillbarView> _fillbarView;
    std::vector<Handle<Image>> _collectibleImages;
    std::vector<Handle<Image>> _themePrimaryImages;
    std::vector<Handle<Image>> _themeSecondaryImages;
    std::vector<Handle<Image>> _themeShadowImages;
    Handle<Image> _winTextImage;
    Handle<RectTransform> _header;
    float _headerYHidden = 480.f;
    float _headerYVisible = 0.f;
    Handle<Node> _blockerRoot;

    std::vector<Handle<CollectToWinPrizeBubbleView>> _bubbleViews;
    AssetHandle<TemplateAsset> _backgroundHandle;
    UILease _openSequenceBlock;
    /// Stored as a milestone pays, and opened one by one as the milestone's animation reaches them.
    std::deque<Ref<ChestPrize>> _chestsToShow;
};

} // namespace Corvel
