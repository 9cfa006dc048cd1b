#pragma once

#include "core/services/CachedService.h"
#include "engine/canvas/controls/RecyclingList.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "meta/missions/xproad/XPRoadStepView.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel {

class Image;
class Label;
class RectTransform;
class XPRoadController;
class XPRoadModel;

/// The body of the XP road screen: a recycled list of the steps, the last at the top, with a bar along it that fills
/// up to the player's XP and scrolls with the list.
class XPRoadProgressView final : public Component, public IListSource {
public:
    using LockedOverlayState = XPRoadStepView::LockedOverlayState;

    static constexpr float FocusSeconds = 0.75f;
    static constexpr float FullRoadTopOffset = -75.f;

    /// Builds the list, the bar and its handle into `parent`, which it fills.
    static Ref<XPRoadProgressView> Build(Node& parent);

    void Initialize(const XPRoadModel& configuration);
    void SetData(bool justRankedUp);
    void RefreshAfterRankUp();
    void UpdateLastStepState(bool justRankedUp);
    void SetProgress(float progress) const;
    void SetXp(int xp) const;
    void FocusStep(int stepIndex, bool instant);
    float ScrollPosition() const;
    void SetScrollPosition(float position) const;
    float GetFocusedScrollPosition(int stepIndex) const;
    Handle<XPRoadStepView> GetRewardStepView(int stepIndex);
    LockedOverlayState GetLockedOverlayState(int stepIndex) const;
    bool HasLockedOverlayStateForStep(int stepIndex) const;
    float StepViewSize() const { return _stepViewSize; }
    float GetVisualProgress(float progress) const;
    /// Rebuilds the lock states from the saved completions.
    void RebuildOverlayStates();

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    Component& GetCellView(RecyclingList& list, int dataIndex) override;

private:
    void OnDestroy() override;
    int StepCount() const;
    int ToIndex(int index) const { return StepCount() - 1 - index; }
    float GetCellLocalYContentPosition(int stepIndex) const;
    void MoveBar(float scrollPosition) const;
    void ReloadKeepingPosition();

    CachedService<XPRoadController> _road;
    std::map<int, Handle<XPRoadStepView>> _activeStepViews;
    const XPRoadModel* _configuration = nullptr;
    std::vector<std::string> _stepNames;
    std::vector<LockedOverlayState> _overlayStates;
    Vector2 _barOffsetMin{};
    Vector2 _barOffsetMax{};
    float _barTopOffset = 0.f;
    Tween _focusTween;
    Handle<RecyclingList> _scroller;
    Handle<RectTransform> _barRect;
    Handle<Image> _bar;
    Handle<Label> _playerXpText;
    Handle<Node> _filledSafeZone;
    Handle<RectTransform> _progressHandle;
    float _barCellLocalY = 0.f;
    float _stepViewSize = XPRoadStepView::Height;
};

} // namespace Corvel
