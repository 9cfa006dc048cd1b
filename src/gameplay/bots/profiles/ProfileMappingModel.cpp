/*
 * Deals out the profiles of a phase in turn, skipping those that are unknown or whose spawn
 * position lies outside the arena, and uses the phase's fallback when none is left. The profile
 * and arena services are looked up at each call, so either may be absent.
 */
#include "gameplay/bots/profiles/ProfileMappingModel.h"

#include "core/services/ServiceController.h"
#include "gameplay/bots/profiles/BotProfileProvider.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/RunningMatch.h"

namespace Corvel {
namespace {

BotProfile FindProfile(BotCategory category) {
    const auto provider = ServiceController::TryGet<BotProfileProvider>();
    return provider ? provider->GetProfileById(category) : nullptr;
}

bool IsArenaReady() {
    const auto arena = ServiceController::TryGet<PlaygroundView>();
    return arena && arena->IsReady();
}

bool FitsArena(const BotProfileModel& profile) {
    const auto arena = ServiceController::TryGet<PlaygroundView>();
    // Without an arena a fixed position passes. That matters for the fallback only, as
    // GetNextPhaseProfile has returned null by then.
    return !profile.Spawn.HasPosition() || !arena || arena->IsPositionInside(profile.Spawn.SpawnPosition);
}

} // namespace

void PhaseProfileModel::Initialize() {
    _currentProfile = nullptr;
    _nextIndex = 0;
}

BotProfile PhaseProfileModel::GetNextPhaseProfile() {
    if (!Profiles.empty() && RunningMatch::Mode() == GameMode::TeamBattle) {
        return FindProfile(Profiles[_nextIndex % Profiles.size()]);
    }
    for (std::size_t tried = 0; tried < Profiles.size(); ++tried) {
        // With three profiles and _nextIndex at 2 the order tried is 2, 0, 1.
        const std::size_t index = (_nextIndex + tried) % Profiles.size();
        const BotProfile profile = FindProfile(Profiles[index]);
        if (profile && profile->Spawn.HasPosition() && !IsArenaReady()) {
            // The turn does not move, so the same profile is tried again once the arena can check
            // its position.
            return nullptr;
        }
        if (profile && FitsArena(*profile)) {
            _currentProfile = profile;
            _nextIndex = index + 1;
            return profile;
        }
    }
    return UseFallback();
}

BotProfile PhaseProfileModel::UseFallback() {
    const BotProfile profile = FindProfile(FallBackProfile);
    // A null here makes CurrentProfile search the list again at its next call.
    _currentProfile = profile && FitsArena(*profile) ? profile : nullptr;
    _nextIndex = 0;
    return _currentProfile;
}

void ProfileMappingModel::Initialize() {
    if (!Phases.empty()) {
        Phases.front().Initialize();
    }
}

void ProfileMappingModel::ResetMapping() {
    for (PhaseProfileModel& phase : Phases) {
        phase.Initialize();
    }
}

} // namespace Corvel
