#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/object/Event.h"

namespace Corvel {

class CanvasGroup;
class Image;
class Label;
class MissionInstanceModel;
class MissionsStateModel;
class MissionsV2RewardView;
class Node;
class UIButtonView;

/// One mission row of the weekly missions screen: its text, progress and prize, a claim face once it is complete,
/// and the swap of an unfinished mission for a rewarded video.
class MissionsListItemView final : public AsyncBehaviour {
public:
    static constexpr float Height = 210.f;
    /// The bar never looks empty.
    static constexpr float MinimumSliderValue = 0.06f;

    static Ref<MissionsListItemView> Build(Node& parent, std::string name);

    /// With the row's slot index, so that the screen can scroll to it.
    Event<int> ReplacePressed;

    void SetData(const Handle<MissionInstanceModel>& mission, const Handle<MissionsStateModel>& week, int slotIndex);
    const Handle<MissionInstanceModel>& Mission() const { return _mission; }
    int SlotIndex() const { return _slotIndex; }
    /// Free of the slot's layout, so that it can slide between slots.
    Handle<Node> Content() const { return _content; }

    void OnReplacePressed();
    void ConfirmReplace();
    void CancelReplace();
    /// Spins the row and fills it, halfway, through `updateView`.
    void ShowReplacedMission(Action updateView);
    void OnClaimed();
    Task<> Complete(CancellationToken token);

    /// "12<size=27> / </size>30"; scoped missions read 0 / 1 until done.
    static std::string ProgressText(const MissionInstanceModel& mission);
    static float SliderValue(const MissionInstanceModel& mission);
    /// The rows' and the list's sounds; nothing without audio.
    static void PlaySound(std::string_view name);

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDispose() override;
    void Reset();
    void OnClaimClicked();
    void UpdateReplaceButton(bool visible, bool immediate);
    bool IsRvAvailable() const;

    Handle<MissionInstanceModel> _mission;
    Handle<MissionsStateModel> _week;
    int _slotIndex = -1;
    bool _claimed = false;

    Handle<Node> _content;
    Handle<CanvasGroup> _canvasGroup;
    Handle<Node> _defaultState;
    Handle<Node> _replaceState;
    Handle<Node> _defaultPanel;
    Handle<Node> _claimPanel;
    Handle<Image> _icon;
    Handle<Label> _title;
    Handle<Image> _progressFill;
    Handle<Label> _progressText;
    Handle<Node> _progressBar;
    Handle<MissionsV2RewardView> _prizeView;
    Handle<Node> _prizeFrame;
    Handle<Image> _checkmark;
    Handle<Node> _refreshButton;
    Handle<CanvasGroup> _refreshButtonCanvas;
    Handle<UIButtonView> _refreshButtonView;
    Handle<UIButtonView> _replaceButton;
    Handle<UIButtonView> _cancelButton;
    Handle<UIButtonView> _claimButton;
    Handle<Label> _claimText;
};

} // namespace Corvel
