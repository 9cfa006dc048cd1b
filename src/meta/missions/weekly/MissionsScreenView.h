#pragma once

#include "economy/Currency.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "ui/framework/UIScreenView.h"

#include <functional>

namespace Corvel {

class MissionDayModel;
class MissionInstanceModel;
class MissionsPrizePanelView;
class MissionsDaysListView;
class MissionsListView;
class MissionsStateModel;
class Node;
class RectTransform;
struct CurrencyHudOptions;

/// What the weekly missions screen opens with: the week, and how a day's reward is claimed.
struct MissionsScreenData : ScreenData {
    Handle<MissionsStateModel> StateModel;
    std::function<void(const Handle<MissionDayModel>&, const Handle<RectTransform>&, Vector3)> ClaimDay;
};

/// The weekly missions: the week's days in a strip, the shown day's reward, and its missions with their claims and
/// swaps. It holds no rules: the controller decides claims and day changes and calls in.
class MissionsScreenView final : public UIScreenViewWith<MissionsScreenData> {
public:
    static Ref<MissionsScreenView> Build(Node& parent);

    /// While the rows reorder after a claim; claims are refused meanwhile.
    bool IsSorting() const { return _isSorting; }
    /// Claims whose rows are still collapsing and whose cards are still flying.
    int ClaimingMissionCount() const { return _claimingMissionCount; }
    const Handle<MissionDayModel>& CurrentDay() const { return _currentDay; }
    Handle<MissionsPrizePanelView> PrizePanelView() const { return _prizePanelView; }

    /// The callback gets the row the prize flies from.
    void PlayMissionClaim(const Handle<MissionInstanceModel>& mission,
                          std::function<void(const Handle<Node>&)> rewardCurrencyCallback);
    void SetDayCompleted(const Handle<MissionDayModel>& day);
    void GoNextDay();
    /// Another week in place of the one it opened with; a claim still playing shows it when its rows have sorted.
    void ShowWeek(const Handle<MissionsStateModel>& week);

private:
    void OnOpen() override;
    void OnClose() override;
    void RefreshFromStateModel();
    void OnPrizeClaim(const Handle<MissionDayModel>& day);
    Task<> PlayMissionClaimAsync(Handle<MissionInstanceModel> mission,
                                 std::function<void(const Handle<Node>&)> rewardCurrencyCallback);
    void OnCurrencyChanged(Currency currency, std::int64_t amount, std::int64_t delta,
                           const CurrencyHudOptions& options);
    /// Season currency won here flies into the chapter's level panel, which the band behind it frames for a while.
    void TriggerChaptersParticles(int count);

    Handle<MissionsDaysListView> _daysListView;
    Handle<MissionsListView> _missionsListView;
    Handle<MissionsPrizePanelView> _prizePanelView;
    Handle<MissionDayModel> _currentDay;
    Handle<Node> _particlesOverlay;
    Tween _hideAnimation;
    int _claimingMissionCount = 0;
    bool _isSorting = false;
};

} // namespace Corvel
