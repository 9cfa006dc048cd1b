#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "meta/missions/daily/MissionsV2Records.h"
#include "meta/missions/daily/V2Mission.h"

namespace Corvel {

/// A lifetime achievement: a counter whose goal is its last tier, with one reward for each tier reached. Reached tiers
/// are claimed one at a time, the oldest first.
class V2Achievement final : public Object, public IDisposable {
public:
    V2Achievement(const RawAchievementModel& model, Ref<V2Mission> mission);

    Event<Handle<V2Achievement>, int> AchievementProgressed;
    /// With the index of the tier, from 0.
    Event<Handle<V2Achievement>, int> TierReached;
    Event<Handle<V2Achievement>, int, Vector3> TierClaimed;

    const std::string& Id() const { return _mission->Id(); }
    int Progress() const { return _mission->Progress(); }
    MissionIconId IconId() const { return _mission->IconId(); }
    Handle<V2Mission> Mission() const { return _mission; }
    int TierCount() const { return static_cast<int>(_tiers.size()); }
    int CurrentTier() const { return _currentTier; }
    int ClaimedTierCount() const { return _claimedTierCount; }
    bool Complete() const { return _currentTier >= TierCount(); }
    int CurrentGoal() const;
    CurrencyAmount CurrentReward() const;
    /// The counter runs from 0, not from the previous tier.
    float ProgressRatio() const;
    int ClaimableTierCount() const { return _currentTier - _claimedTierCount; }
    bool HasClaimableReward() const { return ClaimableTierCount() > 0; }
    CurrencyAmount ClaimableReward() const;
    bool Dirty() const { return _dirty || _mission->Dirty(); }
    std::string Description() const;
    std::string DescriptionForTier(int tier) const;
    int GoalForTier(int tier) const;
    CurrencyAmount RewardForTier(int tier) const;

    void LoadProgress(int progress, int claimedTierCount);
    void StartMonitoring();
    bool Claim(Vector3 position);
    void MarkSaved();
    void Dispose() override;
    void DebugForceComplete();
    void DebugForceCompleteTier();

private:
    void CheckProgress(bool broadcast);
    void OnMissionProgressed(const Handle<V2Mission>& mission, int delta);

    std::vector<int> _tiers;
    std::vector<CurrencyAmount> _rewards;
    Ref<V2Mission> _mission;
    int _currentTier = 0;
    int _claimedTierCount = 0;
    bool _dirty = false;
};

} // namespace Corvel
