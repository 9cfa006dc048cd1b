#pragma once

#include "engine/data/Fields.h"
#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

enum class SpawnableType : std::uint8_t { Pumptower, Key };

// clang-format off
enum class BotCharacterType : std::uint8_t {
    Random, Cubby, Dotti, Spook, Bamboo, Sandy, Squiddo, Pengu, Eko, Cheery, BunBun, Hornix, Paws, Kraby, Chimp, Spike,
    Flaps, Oracle
};
// clang-format on

/// Skins are numbered in blocks, each from its first value up: see `AutoRunDefinitionData::GetSkinId`.
enum class BotSkinType : std::int16_t {
    Random = 0,
    Plain = 1,
    FirstCommon = 100,
    FirstRare = 200,
    FirstEpic = 300,
    FirstHero = 400
};

struct PlayerDefinition {
    int Seed = 0;
    Vector2 SpawnPosition{};
    std::vector<Vector2> Path;
    bool LoopPath = false;

    CORVEL_FIELDS(Seed, SpawnPosition, Path, LoopPath)
};

struct BotDefinition {
    /// One that is not still takes its place in the timing.
    bool Active = true;
    float SpawnTime = 0.f;
    int Seed = 0;
    Vector2 SpawnPosition{};
    bool UseCharacter = false;
    BotSkinType SkinType = BotSkinType::Random;
    BotCharacterType CharacterType = BotCharacterType::Random;

    CORVEL_FIELDS(Active, SpawnTime, Seed, SpawnPosition, UseCharacter, SkinType, CharacterType)
};

struct SpawnableDefinition {
    float SpawnTime = 0.f;
    int Seed = 0;
    Vector2 SpawnPosition{};
    SpawnableType SpawneeId = SpawnableType::Pumptower;

    CORVEL_FIELDS(SpawnTime, Seed, SpawnPosition, SpawneeId)
};

/// The script of one automated match: its arena, the player's path, and who and what appears when and where.
struct AutoRunDefinitionData {
    /// These are empty for `Random`, and for a value that names nothing.
    static std::optional<std::string> GetSkinId(BotSkinType skinType);
    static std::optional<std::string> GetCharacterId(BotCharacterType characterType);

    std::string AutoRunName;
    /// Zero for the usual one.
    float ArenaRadius = 0.f;
    PlayerDefinition PlayerDef;
    std::vector<BotDefinition> Bots;
    /// Without any, the spawn manager places items by itself, from a fixed seed.
    std::vector<SpawnableDefinition> Spawnables;

    CORVEL_FIELDS(AutoRunName, ArenaRadius, PlayerDef, Bots, Spawnables)
};

/// A named folder of definitions. An empty entry keeps the indices after it as they were.
struct AutoRunDataAddress {
    std::string Name;
    std::vector<std::optional<AutoRunDefinitionData>> Templates;

    CORVEL_FIELDS(Name, Templates)
};

/// The library of definitions: folders, or a flat list when there are none.
struct AutoRunDefinitionsDataContainer {
    static constexpr std::string_view RootFolderName = "(Root)";

    static AutoRunDefinitionsDataContainer Shipped();

    std::vector<AutoRunDefinitionData> DataList() const;
    /// By its index in the first folder of that name, or else by that index in `DataList`.
    std::optional<AutoRunDefinitionData> Find(std::string_view folderName, int index) const;

    std::vector<AutoRunDataAddress> Folders;
    std::vector<AutoRunDefinitionData> FlatList;

    CORVEL_FIELDS(Folders, FlatList)
};

} // namespace Corvel
