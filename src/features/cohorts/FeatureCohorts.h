#pragma once

#include "features/cohorts/FeatureCohortsConfig.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class FeatureConfiguration;

/// Puts each install in one cohort of the remote configuration and lays that cohort's patch over the features. A new
/// install is placed by a stable hash of its player id, and then keeps its cohort for good: a later change of the
/// weights moves nobody, and only a cohort that is no longer configured is chosen again.
class FeatureCohorts {
public:
    /// Where the cohort in force came from.
    enum class Source { None, Forced, Stored, Assigned };

    /// By the weights alone; nothing when no cohort has a weight above 0.
    static const FeatureCohort* Assign(std::span<const FeatureCohort> cohorts, std::string_view playerId);

    /// Chooses this run's cohort and patches the records of `features` with it. Runs once the features are filled.
    static void Apply(FeatureConfiguration& features);

    /// Empty before `Apply`, and where no cohort is configured.
    static const std::string& Current();
    static Source CurrentSource();
    /// In the order of the configuration.
    static std::vector<std::string> Names();

    /// For tests and tools: every start chooses this cohort until the engine shuts down, and stores nothing. An
    /// unknown name is logged when it is applied.
    static void Force(std::string name);
    /// The same with the first cohort, which plays the game as configured.
    static void ForceControl();
    /// Keeps this one for the player from the next start on, or for the next start where one is forced.
    static void Choose(std::string_view name);

private:
    static FeatureCohortsConfig Configured();
};

} // namespace Corvel
