#pragma once

#include "gameplay/bots/profiles/BotProfileModel.h"

#include <functional>
#include <vector>

namespace Corvel {

/// What the phases of a mapping are measured in: the local player's percent, seconds of the match, or its kills.
enum class PhaseType { ProgresseBasedPhase, TimeBasedPhase, KillCountBasedPhase };

/// A stretch of a match, and the profiles that bots take in turn while it lasts.
class PhaseProfileModel {
public:
    /// From x up to, but without, y.
    Vector2 PhaseThreshold{};
    BotCategory FallBackProfile = BotCategory::Passive;
    std::vector<BotCategory> Profiles;
    CORVEL_FIELDS(PhaseThreshold, FallBackProfile, Profiles)

    /// The turns start over.
    void Initialize();
    BotProfile CurrentProfile() { return _currentProfile ? _currentProfile : GetNextPhaseProfile(); }
    BotProfile GetNextPhaseProfile();

private:
    BotProfile UseFallback();

    BotProfile _currentProfile;
    std::size_t _nextIndex = 0;
};

/// The phases that the bots of a match go through. The bots share it, and with it their turns.
struct ProfileMappingModel {
    std::string Id;
    PhaseType Type = PhaseType::ProgresseBasedPhase;
    std::vector<PhaseProfileModel> Phases;
    CORVEL_FIELDS(Id, Type, Phases)

    /// A bot got past the last phase.
    std::function<void()> OnMappingCompleted;

    void Initialize();
    void ResetMapping();
    /// What a new bot starts with.
    BotProfile CurrentProfile() { return Phases.empty() ? nullptr : Phases.front().CurrentProfile(); }
};

/// It may be empty.
using PhasesMapping = std::shared_ptr<ProfileMappingModel>;

} // namespace Corvel
