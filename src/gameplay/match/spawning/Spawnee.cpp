/*
 * Answers for one kind of item whether it may appear yet, how many are due, and which instance to
 * hand out. The running count and the template index live on the object, so they carry over from
 * call to call.
 */
#include "gameplay/match/spawning/Spawnee.h"

#include "core/logging/VandorLogger.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "meta/world/WorldDataModel.h"
#include "qa/autorun/AutoRunSeed.h"
#include "sdk/analytics/AnalyticsHelper.h"

namespace Corvel {

// Takes the settings but no running state: the copy starts with a zero count and at the first
// template. It gets neither the instance source nor the combo planner, so it makes items from its
// templates until it is given a source.
Ref<Spawnee> Spawnee::CopyDefinition() const {
    const auto copy = MakeRef<Spawnee>(id);
    copy->Prefabs = Prefabs;
    copy->PrefabSelectionMethod = PrefabSelectionMethod;
    copy->CountPerLevel = CountPerLevel;
    copy->FtaType = FtaType;
    copy->FirstTimeAppearance = FirstTimeAppearance;
    copy->Respawnable = Respawnable;
    copy->RepositionIfInZone = RepositionIfInZone;
    copy->SpawnInZones = SpawnInZones;
    copy->MinDistance = MinDistance;
    copy->EdgeOffset = EdgeOffset;
    copy->SpacingRadius = SpacingRadius;
    return copy;
}

// The threshold itself is enough: with a value of 5, the kind appears once 5 countries or games
// are counted.
bool Spawnee::MeetsFirstTimeAppearance() const {
    const bool countsCountries = FtaType == GameplayMechanicsFtaType::Levels;
    return (countsCountries ? WorldDataModel().TotalCountriesConqueredCount() : AnalyticsHelper::GetGameCount()) >=
           FirstTimeAppearance;
}

// The fraction stays behind for the next AddCount. With 1.5 per level, the first match yields 1
// and keeps 0.5, and the second reaches 2.0 and yields 2.
int Spawnee::GetCount() {
    const int whole = Math::FloorToInt(_count);
    _count -= static_cast<float>(whole);
    return whole;
}

Handle<Spawnable> Spawnee::CreateInstance(Node& parent, AutoRunSeed* seed) {
    // A source takes precedence over the templates, and then neither the parent nor the seed is
    // used.
    if (InstanceSource) {
        const Handle<Spawnable> instance = InstanceSource->GetInstance();
        if (!instance) {
            VandorLogger::LogError("[SpawnManager] Instance source for '" + id + "' returned null.",
                                   LogCategory::Features);
        }
        return instance;
    }
    if (Prefabs.empty()) {
        VandorLogger::LogError("[SpawnManager] Spawnee '" + id + "' has no prefab.", LogCategory::Features);
        return nullptr;
    }
    return SelectPrefab(seed)(parent);
}

// Needs at least one template, which CreateInstance checks first. Repeat walks the list in order,
// so three templates give 0, 1, 2, 0, and it draws no number from the seed.
const Template<Spawnable>& Spawnee::SelectPrefab(AutoRunSeed* seed) {
    if (PrefabSelectionMethod == SelectionMethod::Repeat) {
        return Prefabs[_currentIndex++ % Prefabs.size()];
    }
    const int count = static_cast<int>(Prefabs.size());
    return Prefabs[seed ? seed->NextInt(0, count) : Random::Range(0, count)];
}

} // namespace Corvel
