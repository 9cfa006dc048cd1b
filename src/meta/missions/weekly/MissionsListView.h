#pragma once

#include "core/async/AsyncBehaviour.h"

#include <functional>
#include <vector>

namespace Corvel {

class MissionDayModel;
class MissionInstanceModel;
class MissionsListItemCursorView;
class MissionsListItemView;
class MissionsStateModel;
class Node;
class RectTransform;
class ScrollView;

/// The current day's mission rows: unclaimed ones first, completed ones at the top, and empty slots at the bottom
/// for what was claimed.
class MissionsListView final : public AsyncBehaviour {
public:
    static constexpr float Gap = 22.f;
    static constexpr int MaxSlots = 6;

    static Ref<MissionsListView> Build(Node& parent);

    void SetData(const Handle<MissionDayModel>& day, const Handle<MissionsStateModel>& week, bool animated);
    /// Collapses the mission's row; `updatePrizePanel` runs once it has gone.
    Task<> PlayMissionClaim(Handle<MissionInstanceModel> mission,
                            std::function<void(const Handle<Node>&)> rewardCurrencyCallback,
                            std::function<void()> updatePrizePanel);
    /// A claimed row's card flies into `target`, and the prize panel fills as it lands.
    void SetCursor(Handle<MissionsListItemCursorView> cursor, Handle<RectTransform> target);
    /// Moves the rows below each freed slot up into it, one after another.
    Task<> PlaySorting();
    const std::vector<Handle<MissionsListItemView>>& Slots() const { return _slots; }
    /// The top is 1; each slot is a third of the way down.
    void GoToMission(int index);

private:
    void OnEnable() override;
    void OnReplacePressed(int index) { GoToMission(index); }
    Task<> RevealAsync(int count, CancellationToken token);
    Task<> Sort(float delay, int index, CancellationToken token);

    std::vector<Handle<MissionsListItemView>> _slots;
    std::vector<bool> _empty;
    Handle<ScrollView> _scrollView;
    Handle<Node> _allDone;
    Handle<MissionsListItemCursorView> _cursor;
    Handle<RectTransform> _cursorTarget;
};

} // namespace Corvel
