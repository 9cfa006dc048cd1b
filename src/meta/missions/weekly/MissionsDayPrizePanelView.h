#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"

namespace Corvel {

class Image;
class Label;
class MissionDayModel;
class MissionsV2RewardView;
class Node;
class RectTransform;
class UIButtonView;

/// The day's reward on the weekly missions screen: what it is, how many of the day's missions are claimed, and the
/// claim once they all are.
class MissionsDayPrizePanelView final : public AsyncBehaviour {
public:
    static Ref<MissionsDayPrizePanelView> Build(Node& parent);

    Event<Handle<MissionDayModel>> Claim;

    void SetData(const Handle<MissionDayModel>& day, bool instantly);
    /// Claimed missions over the day's missions.
    void SetProgress(bool instantly);
    void SetClaimable(bool animated);
    const Handle<MissionDayModel>& Day() const { return _day; }
    Handle<RectTransform> RewardTransform() const { return _rewardRect; }
    Vector3 CurrencyPosition() const;
    Handle<Node> CursorTarget() const { return _cursorTarget; }

private:
    void OnWake() override;
    void OnClaimClicked();

    Handle<MissionDayModel> _day;
    Handle<Node> _panel;
    Handle<Label> _title;
    Handle<Label> _subtitle;
    Handle<MissionsV2RewardView> _rewardView;
    Handle<RectTransform> _rewardRect;
    Handle<Image> _progressFill;
    Handle<Label> _progressText;
    Handle<Node> _cursorTarget;
    Handle<UIButtonView> _claimButton;
    Handle<Node> _claimedMark;
};

} // namespace Corvel
