#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/object/Object.h"
#include "meta/missions/weekly/MissionConfigModel.h"
#include "meta/missions/weekly/MissionModel.h"

#include <optional>
#include <string>

namespace Corvel {

class MissionEventBus;
class Sprite;
class WeeklyStateSerializer;

/// One of the week's missions: its kind, target, prize, committed progress and the progress buffered for its scope.
class MissionInstanceModel final : public Object {
public:
    /// Draws the target and the prize from the pool entry. The entry's mission kind must be in the catalogue.
    MissionInstanceModel(Ref<MissionSingleConfigModel> config, Ref<MissionModel> mission);
    /// A mission with a fixed target and no prize.
    MissionInstanceModel(Ref<MissionModel> mission, int target, Handle<MissionEventBus> bus = {});

    const MissionModel& Mission() const { return *_mission; }
    const Ref<MissionModel>& MissionRef() const { return _mission; }
    const Ref<MissionSingleConfigModel>& GetMissionConfigModel() const { return _config; }
    void SetEventBus(Handle<MissionEventBus> bus) { _bus = std::move(bus); }

    int TargetActual() const { return _target; }
    int Current() const { return _current; }
    int BufferedProgress() const { return _bufferedProgress; }
    int CurrentActual() const;
    int CurrentActualWithBufferedProgress() const;
    bool IsCompleted() const { return CurrentActualWithBufferedProgress() >= _target; }
    float ProgressActual() const;
    /// Missions bounded by a scope show only done or not done.
    int CurrentVisual() const;
    int TargetVisual() const;
    float ProgressVisual() const;

    bool IsClaimed() const { return _isClaimed; }
    void SetClaimed(bool claimed) { _isClaimed = claimed; }
    bool IsCompletionHandled() const { return _completionHandled; }
    const std::optional<CurrencyAmount>& PrizeCurrency() const { return _prizeCurrency; }
    void SetPrizeCurrency(std::optional<CurrencyAmount> prize) { _prizeCurrency = prize; }
    Handle<SkinModel> PrizeSkin() const;

    /// Scopes that keep nothing move the amount into the progress at once. Reaching the target within one scope
    /// completes the mission and tells the bus.
    void AddBufferedProgress(int amount);
    /// True when the scope matched and something was dropped. Ending a game also ends its loops.
    bool ClearScopeBuffer(MissionScopes scope);
    void CommitBufferedProgress();
    /// True the first time only.
    bool TryMarkCompletionHandled();
    /// Fills the progress to the target, for the debug menu.
    void SetCompleted();
    bool IsMeetRequirements() const;

    std::string GetDescription() const;
    Ref<Sprite> Icon() const;
    void FireClaimEvent();

private:
    friend class WeeklyStateSerializer;

    void FireCompleted();

    Ref<MissionModel> _mission;
    Ref<MissionSingleConfigModel> _config;
    Handle<MissionEventBus> _bus;
    int _current = 0;
    int _target = 1;
    int _bufferedProgress = 0;
    bool _completionHandled = false;
    bool _isClaimed = false;
    std::optional<CurrencyAmount> _prizeCurrency;
};

} // namespace Corvel
