/*
 * Measures one V2Mission's running progress against a list of rising goals. Each progress event
 * goes through CheckProgress, which advances _currentTier, the count of tiers reached; Claim then
 * advances _claimedTierCount behind it, lowest tier first. Loading and the start of monitoring
 * recount silently, so tiers found there raise no TierReached.
 */
#include "meta/missions/daily/V2Achievement.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "economy/EconomyController.h"
#include "engine/data/FormatText.h"

namespace Corvel {

V2Achievement::V2Achievement(const RawAchievementModel& model, Ref<V2Mission> mission)
    : _tiers(model.Req), _mission(std::move(mission)) {
    const auto economy = ServiceController::TryGet<EconomyController>();
    for (const auto& id : model.Rew) {
        // Adds an empty amount when there is no economy, which keeps reward indexes in line with
        // tiers.
        _rewards.push_back(economy ? economy->GetTap(id) : CurrencyAmount{});
    }
    if (_tiers.empty() || _tiers.size() != model.Rew.size()) {
        VandorLogger::LogError(FormatText("Achievement \"{0}\" declares {1} tiers for {2} rewards.", model.Id,
                                          _tiers.size(), model.Rew.size()),
                               LogCategory::Missions);
        return;
    }
    // CheckProgress stops at the first goal not met: with goals 10, 50, 30 and progress 40 it
    // would stay at one tier.
    for (size_t tier = 1; tier < _tiers.size(); ++tier) {
        if (_tiers[tier - 1] >= _tiers[tier]) {
            VandorLogger::LogError(FormatText("Achievement \"{0}\" tiers are not ascending : {1} then {2}.", model.Id,
                                              _tiers[tier - 1], _tiers[tier]),
                                   LogCategory::Missions);
            return;
        }
    }
}

int V2Achievement::GoalForTier(int tier) const {
    // Clamping to TierCount() - 1 needs at least one tier.
    if (_tiers.empty()) {
        return 0;
    }
    return _tiers[static_cast<size_t>(std::clamp(tier, 0, TierCount() - 1))];
}

// Unlike goals, an index out of range isn't clamped, so the last reward is never offered again.
CurrencyAmount V2Achievement::RewardForTier(int tier) const {
    if (tier < 0 || tier >= static_cast<int>(_rewards.size())) {
        return {};
    }
    return _rewards[static_cast<size_t>(tier)];
}

int V2Achievement::CurrentGoal() const {
    return GoalForTier(Complete() ? TierCount() - 1 : _currentTier);
}

CurrencyAmount V2Achievement::CurrentReward() const {
    return Complete() ? CurrencyAmount{} : RewardForTier(_currentTier);
}

float V2Achievement::ProgressRatio() const {
    if (Complete()) {
        return 1.f;
    }
    const int goal = CurrentGoal();
    // Measured from zero, not from the previous tier: goals 10 and 50 with progress 20 give 0.4.
    return goal == 0 ? 0.f : static_cast<float>(Progress()) / static_cast<float>(goal);
}

CurrencyAmount V2Achievement::ClaimableReward() const {
    return HasClaimableReward() ? RewardForTier(_claimedTierCount) : CurrencyAmount{};
}

std::string V2Achievement::Description() const {
    return V2Mission::BuildDescription(_mission->AchievementDescriptionKey(), CurrentGoal());
}

std::string V2Achievement::DescriptionForTier(int tier) const {
    return V2Mission::BuildDescription(_mission->AchievementDescriptionKey(), GoalForTier(tier));
}

void V2Achievement::CheckProgress(bool broadcast) {
    // One gain may cross several goals: with 10, 50, 100, a jump to 60 raises TierReached for 0
    // and 1.
    while (_currentTier < TierCount() && _mission->Progress() >= _tiers[static_cast<size_t>(_currentTier)]) {
        ++_currentTier;
        if (broadcast) {
            TierReached.Raise(Handle<V2Achievement>(this), _currentTier - 1);
        }
    }
}

void V2Achievement::LoadProgress(int progress, int claimedTierCount) {
    _mission->LoadProgress(progress, false);
    _currentTier = 0;
    CheckProgress(false);
    // A saved count above the tiers reached is cut down: 3 claimed with 2 reached becomes 2.
    _claimedTierCount = std::clamp(claimedTierCount, 0, _currentTier);
}

void V2Achievement::StartMonitoring() {
    _mission->StartMonitoring();
    _mission->MissionProgressed.Subscribe(this, &V2Achievement::OnMissionProgressed);
    CheckProgress(false);
}

void V2Achievement::OnMissionProgressed(const Handle<V2Mission>&, int delta) {
    // Tiers advance first, so AchievementProgressed listeners see the new tier.
    CheckProgress(true);
    AchievementProgressed.Raise(Handle<V2Achievement>(this), delta);
}

bool V2Achievement::Claim(Vector3 position) {
    if (ClaimableTierCount() < 1) {
        return false;
    }
    const int tier = _claimedTierCount;
    // Updated before the event, so listeners read the state after the claim.
    _claimedTierCount = tier + 1;
    _dirty = true;
    TierClaimed.Raise(Handle<V2Achievement>(this), tier, position);
    return true;
}

void V2Achievement::MarkSaved() {
    _dirty = false;
    _mission->MarkSaved();
}

void V2Achievement::Dispose() {
    _mission->MissionProgressed.UnsubscribeAll(Handle<const Object>(this));
    _mission->Dispose();
}

void V2Achievement::DebugForceComplete() {
    _mission->DebugForceComplete();
    CheckProgress(true);
}

void V2Achievement::DebugForceCompleteTier() {
    if (Complete()) {
        return;
    }
    _mission->GainProgress(CurrentGoal() - _mission->Progress());
    // Harmless if the gain's event has already counted the tier, since the loop then finds nothing
    // new.
    CheckProgress(true);
}

} // namespace Corvel
