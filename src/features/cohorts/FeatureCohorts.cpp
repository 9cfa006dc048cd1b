/*
 * Chooses a cohort for the install and writes its patch into the feature records. `Apply` tries a
 * forced name first, then the stored one, then a weighted placement by the hash of the player id;
 * of the three, only the last writes to storage. The result stays in a state object that `Current`
 * and `CurrentSource` read. The records have to be filled before `Apply`, since loading them
 * afterwards would overwrite the patch.
 */
#include "features/cohorts/FeatureCohorts.h"

#include "core/storage/VandorStorage.h"
#include "engine/data/JsonMapping.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/UntilShutdown.h"
#include "features/FeatureConfiguration.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "sdk/tracking/AnalyticsUserIdHelper.h"
#include "utils/DeterministicHashUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace Corvel {
namespace {

constexpr std::string_view StorageKey = "FeatureCohorts.Cohort";
/// Keeps the placement apart from any other use of the same id.
constexpr std::string_view HashSalt = "cohort:";

struct CohortState {
    /// Set by `Force`; empty for the control group.
    std::optional<std::string> Forced;
    std::string Current;
    FeatureCohorts::Source Source = FeatureCohorts::Source::None;
};

CohortState& State() {
    return Engine::UntilShutdown<CohortState>();
}

const FeatureCohort* Find(std::span<const FeatureCohort> cohorts, std::string_view name) {
    const auto found = std::ranges::find(cohorts, name, &FeatureCohort::Name);
    return found == cohorts.end() ? nullptr : &*found;
}

/// FNV's low bits follow its last bytes closely; this spreads every bit over them before the remainder is taken.
std::uint32_t Spread(std::uint32_t hash) {
    // The shifts carry high bits down, and the unsigned product wraps modulo 2^32. Each step can
    // be undone, so different hashes stay different.
    hash ^= hash >> 16;
    hash *= 0x7FEB352DU;
    hash ^= hash >> 15;
    return hash;
}

const FeatureCohort* ForcedCohort(std::span<const FeatureCohort> cohorts, const std::string& name) {
    if (name.empty()) {
        return cohorts.empty() ? nullptr : &cohorts.front();
    }
    if (const FeatureCohort* cohort = Find(cohorts, name)) {
        return cohort;
    }
    Log::Error(fmt::format("There is no cohort '{}'; the control group is played", name));
    return cohorts.empty() ? nullptr : &cohorts.front();
}

void Patch(FeatureConfiguration& features, const FeatureCohort& cohort) {
    if (!cohort.Patch.IsObject()) {
        Log::Error(fmt::format("The patch of the cohort '{}' is no object", cohort.Name));
        return;
    }
    const auto slots = FeatureConfiguration::Slots();
    for (const JsonMember& member : cohort.Patch.Members()) {
        const auto slot = std::ranges::find(slots, member.Key, &FeatureOverrideBinding::RemoteKey);
        if (slot == slots.end()) {
            Log::Error(fmt::format("The cohort '{}' patches '{}', which is no feature", cohort.Name, member.Key));
            continue;
        }
        // Caught for each member, so that one unreadable record does not keep the rest of the
        // patch from being applied.
        try {
            slot->BindFields(slot->GetConfig(features)).Read(member.Value, {.RejectUnknownKeys = true});
        } catch (const JsonError& error) {
            Log::Error(fmt::format("The cohort '{}' cannot patch {}: {}", cohort.Name, member.Key, error.what()));
        }
    }
}

} // namespace

// Treats the weights as adjoining ranges. With weights 50, 30 and 20 the total is 100; a point of
// 65 drops to 15, then to -15, so the second cohort is taken. The order of the list therefore
// matters as well as the weights.
const FeatureCohort* FeatureCohorts::Assign(std::span<const FeatureCohort> cohorts, std::string_view playerId) {
    std::int64_t total = 0;
    for (const FeatureCohort& cohort : cohorts) {
        // The 64-bit sum keeps large weights from overflowing. A negative weight counts as 0 here
        // and in the loop below, and the two must agree.
        total += std::max(cohort.Weight, 0);
    }
    if (total == 0) {
        return nullptr;
    }
    auto point = static_cast<std::int64_t>(
        Spread(DeterministicHashUtils::Fnv1a32(fmt::format("{}{}", HashSalt, playerId))) % total);
    for (const FeatureCohort& cohort : cohorts) {
        point -= std::max(cohort.Weight, 0);
        if (point < 0) {
            return &cohort;
        }
    }
    return nullptr;
}

void FeatureCohorts::Apply(FeatureConfiguration& features) {
    CohortState& state = State();
    state.Current.clear();
    state.Source = Source::None;
    // `cohort` points into this local copy, so the copy has to live until the patch is done.
    const FeatureCohortsConfig config = Configured();
    const FeatureCohort* cohort = nullptr;
    if (state.Forced) {
        cohort = ForcedCohort(config.Cohorts, *state.Forced);
        state.Source = Source::Forced;
    } else if ((cohort = Find(config.Cohorts, VandorStorage::GetString(StorageKey)))) {
        state.Source = Source::Stored;
    } else if ((cohort = Assign(config.Cohorts, Sdk::AnalyticsUserIdHelper::GetUserId()))) {
        state.Source = Source::Assigned;
        // A stored name that is no longer configured also ends here and is overwritten.
        VandorStorage::SetString(StorageKey, cohort->Name);
        VandorStorage::Save();
        Log::Info(fmt::format("This install joins the cohort '{}'", cohort->Name));
    }
    // The forced branch has set the source even when no cohort is configured, so it is taken back
    // here.
    if (!cohort) {
        state.Source = Source::None;
        return;
    }
    state.Current = cohort->Name;
    Patch(features, *cohort);
}

const std::string& FeatureCohorts::Current() {
    return State().Current;
}

FeatureCohorts::Source FeatureCohorts::CurrentSource() {
    return State().Source;
}

std::vector<std::string> FeatureCohorts::Names() {
    std::vector<std::string> names;
    // The loop keeps its own copy of the configuration alive, so the names can be moved out of it.
    for (FeatureCohort& cohort : Configured().Cohorts) {
        names.push_back(std::move(cohort.Name));
    }
    return names;
}

void FeatureCohorts::Force(std::string name) {
    State().Forced = std::move(name);
}

void FeatureCohorts::ForceControl() {
    State().Forced = std::string();
}

void FeatureCohorts::Choose(std::string_view name) {
    VandorStorage::SetString(StorageKey, name);
    VandorStorage::Save();
    // `Apply` tries a forced name before the stored one, so it has to change too, or the choice
    // would have no effect at the next start.
    if (State().Forced) {
        State().Forced = std::string(name);
    }
}

FeatureCohortsConfig FeatureCohorts::Configured() {
    return Sdk::DravelManager::GetItemOrDefault<FeatureCohortsConfig>();
}

} // namespace Corvel
