/*
 * Turns the JSON of the online matches into arenas, settings and configurations that are looked up
 * by name or mode. Load builds the arenas first, because each match setting then finds its arena
 * by name. The Authored types mirror the JSON and live only while it is loaded. CreateMatchArena
 * later derives an arena for one match and leaves the loaded one unchanged.
 */
#include "online/simulation/content/SimulationAssets.h"

#include "engine/data/JsonSerializer.h"
#include "online/simulation/arena/CircularArena.h"
#include "online/simulation/arena/PolygonArena.h"
#include "online/simulation/content/EntityTemplates.h"

namespace Corvel::Simulation {
namespace {

/// [x, y].
using AuthoredPoint = std::vector<Fixed>;

struct AuthoredLayout {
    MultiplayerGameMode Mode = MultiplayerGameMode::PaintBrawl;
    std::vector<std::vector<AuthoredPoint>> Groups;

    CORVEL_FIELDS(Mode, Groups)
};

/// A polygon when it has points, else a circle.
struct AuthoredArena {
    std::string Name;
    Fixed Radius = 30;
    int SegmentCount = 128;
    std::vector<AuthoredPoint> Points;
    std::optional<AuthoredPoint> CustomCenter;
    Fixed CornerSmoothing = 1;
    std::vector<AuthoredLayout> SpawnLayouts;

    CORVEL_FIELDS(Name, Radius, SegmentCount, Points, CustomCenter, CornerSmoothing, SpawnLayouts)
};

// Adds to the settings the names that link them. The arena itself is not among the fields; Load
// fills it in from ArenaName.
struct AuthoredSettings : MatchSettings {
    std::string Name;
    std::string ArenaName;

    CORVEL_FIELDS(Name, ArenaName, CountdownSeconds, InitialZoneRadius, InitialZonePoints, RespawnTime,
                  InvulnerabilityTime, StealZoneOnKill, RespawnRetryInterval, MinPlayerSpawnDistance,
                  MinPlayerSpawnDistanceCrowded)
};

struct AuthoredModes {
    std::vector<AuthoredSettings> MatchSettings;
    std::vector<RuntimeConfig> RuntimeConfigs;

    CORVEL_FIELDS(MatchSettings, RuntimeConfigs)
};

FixedVector2 ToPoint(const AuthoredPoint& point) {
    // A point with fewer than two numbers throws here; further numbers are ignored.
    return {point.at(0), point.at(1)};
}

PointList ToPoints(const std::vector<AuthoredPoint>& authored) {
    PointList points(authored.size());
    std::ranges::transform(authored, points.begin(), ToPoint);
    return points;
}

std::shared_ptr<ArenaConfig> BuildShape(const AuthoredArena& authored) {
    if (authored.Points.empty()) {
        return std::make_shared<CircularArena>(authored.Radius, authored.SegmentCount);
    }
    // Without a custom centre the polygon gets an empty optional rather than a default point.
    const auto center = authored.CustomCenter ? std::optional(ToPoint(*authored.CustomCenter)) : std::nullopt;
    return std::make_shared<PolygonArena>(ToPoints(authored.Points), center, authored.CornerSmoothing);
}

std::shared_ptr<ArenaConfig> BuildArena(const AuthoredArena& authored) {
    const auto arena = BuildShape(authored);
    arena->Name = authored.Name;
    for (const AuthoredLayout& layout : authored.SpawnLayouts) {
        // The reference points into the vector, so it is good only until the next layout is added.
        SpawnLayout& built = arena->SpawnLayouts.emplace_back(layout.Mode);
        std::ranges::transform(layout.Groups, std::back_inserter(built.Groups), ToPoints);
    }
    // Validation comes last, when the shape, the name and the spawn layouts are all in place.
    arena->ValidateArena();
    arena->ValidateSpawnLayouts();
    return arena;
}

// One template serves both constnesses: a const map yields a pointer to const. The pointer stays
// valid while the entry exists, since a map does not move its entries.
template <class Map>
auto* FindIn(Map& map, const std::string& name) {
    const auto found = map.find(name);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

std::shared_ptr<SimulationAssets> SimulationAssets::Load() {
    auto assets = std::make_shared<SimulationAssets>();
    for (const auto& arena : JsonSerializer::LoadAsset<std::vector<AuthoredArena>>("config/online/arenas.json")) {
        assets->_arenas.push_back(BuildArena(arena));
    }
    auto modes = JsonSerializer::LoadAsset<AuthoredModes>("config/online/modes.json");
    for (AuthoredSettings& settings : modes.MatchSettings) {
        // FindArena searches the arenas loaded above; a name that is not among them gives a null
        // Arena.
        settings.Arena = assets->FindArena(settings.ArenaName);
        // Only the MatchSettings part is stored, without the two names. When a name occurs twice
        // the first entry stays.
        assets->_settings.emplace(settings.Name, settings);
    }
    assets->_configs = std::move(modes.RuntimeConfigs);
    assets->_prototypes.emplace("standard", EntityTemplates::Standard());
    return assets;
}

const RuntimeConfig& SimulationAssets::ConfigFor(MultiplayerGameMode mode) const {
    // The first configuration for the mode wins. Unlike the lookups by name, a miss here is an
    // error and not an empty answer.
    const auto found = std::ranges::find(_configs, mode, &RuntimeConfig::GameMode);
    Require(found != _configs.end(), "The mode has no runtime configuration.");
    return *found;
}

std::shared_ptr<const ArenaConfig> SimulationAssets::FindArena(std::string_view name) const {
    const auto found = std::ranges::find(_arenas, name, &ArenaConfig::Name);
    // Null for a miss. The caller otherwise shares ownership of the arena.
    return found == _arenas.end() ? nullptr : *found;
}

MatchSettings* SimulationAssets::FindMatchSettings(const std::string& name) {
    return FindIn(_settings, name);
}

const MatchSettings* SimulationAssets::FindMatchSettings(const std::string& name) const {
    return FindIn(_settings, name);
}

const SimulationPrototypes* SimulationAssets::FindPrototypes(const std::string& name) const {
    return FindIn(_prototypes, name);
}

std::shared_ptr<const ArenaConfig> SimulationAssets::CreateMatchArena(const ArenaConfig& source,
                                                                      const RuntimeConfig& config) {
    Require(config.IsPlayable(), "The match configuration is out of range.");
    // The source is shared by everybody who looks it up, so the changes below go to a clone.
    std::shared_ptr<ArenaConfig> arena = source.Clone();
    arena->Name += " (match)";
    // Only a circle has a segment count to change; for a polygon the cast gives null and the
    // setting is ignored. Zero or less keeps the authored count.
    if (auto* circle = dynamic_cast<CircularArena*>(arena.get()); circle && config.ArenaSegmentCount > 0) {
        circle->SetSegmentCount(config.ArenaSegmentCount);
    }
    // The size arrives as the raw value of a Fixed. Zero or less asks for the source's own
    // bounding radius.
    arena->ScaleTo(config.ArenaSizeRaw > 0 ? Fixed::FromRaw(config.ArenaSizeRaw) : source.BoundingRadius());
    return arena;
}

} // namespace Corvel::Simulation
