#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/mechanics/GameplayMechanicsFtaType.h"

#include <span>
#include <string>
#include <vector>

namespace Corvel {

class AutoRunSeed;
class Spawnable;

/// Hands out the pooled instances of one kind of item. Whatever implements it is also an Object.
class ISpawneeInstanceSource {
public:
    virtual Handle<Spawnable> GetInstance() = 0;

protected:
    ~ISpawneeInstanceSource() = default;
};

/// Plans more items around one that was just placed. Whatever implements it is also an Object.
class ISpawnComboPlanner {
public:
    /// Asked with a point and those accepted so far.
    using PlacementPredicate = std::function<bool(Vector3, std::span<const Vector3>)>;

    virtual bool TryPlanSiblings(Vector3 origin, const PlacementPredicate& canPlace,
                                 std::vector<Vector3>& positions) = 0;

protected:
    ~ISpawnComboPlanner() = default;
};

/// One kind of playground item: how it is made, how many there are, and where it may lie.
class Spawnee final : public Object {
public:
    enum class SelectionMethod { Random, Repeat };

    static constexpr float Unset = -1.f;

    explicit Spawnee(std::string spawneeId) : id(std::move(spawneeId)) {}

    std::string id;
    /// Used when there is no instance source.
    std::vector<Template<Spawnable>> Prefabs;
    SelectionMethod PrefabSelectionMethod = SelectionMethod::Random;
    Ref<ISpawneeInstanceSource> InstanceSource;
    Ref<ISpawnComboPlanner> ComboPlanner;

    bool CanSpawn = true;
    /// Fractions add up from match to match.
    float CountPerLevel = 0.f;
    GameplayMechanicsFtaType FtaType = GameplayMechanicsFtaType::Games;
    int FirstTimeAppearance = 0;
    bool Respawnable = false;

    /// An item that the local player's territory swallows is replaced elsewhere.
    bool RepositionIfInZone = false;
    bool SpawnInZones = false;
    bool KeepLastGameSpawnPosition = false;
    float MinDistance = Unset;
    float EdgeOffset = Unset;
    /// Added to a neighbour's.
    float SpacingRadius = 0.f;

    /// A fresh kind with the same templates, counts and placement.
    Ref<Spawnee> CopyDefinition() const;

    bool HasInstanceProvider() const { return InstanceSource || !Prefabs.empty(); }
    bool UsesGameplayMechanicsPlacement() const { return MinDistance >= 0.f || EdgeOffset >= 0.f || SpawnInZones; }
    bool MeetsFirstTimeAppearance() const;

    void AddCount() { _count += CountPerLevel; }
    /// Takes the whole items out of the count.
    int GetCount();

    /// Empty, and logged, when none can be made. Without a seed, a template is chosen by the game's chance.
    Handle<Spawnable> CreateInstance(Node& parent, AutoRunSeed* seed);

private:
    const Template<Spawnable>& SelectPrefab(AutoRunSeed* seed);

    float _count = 0.f;
    size_t _currentIndex = 0;
};

} // namespace Corvel
