#pragma once

#include "online/simulation/model/MatchSettings.h"
#include "online/simulation/model/RuntimeConfig.h"
#include "online/simulation/model/SimulationPrototypes.h"

#include <map>

namespace Corvel::Simulation {

/// The authored content of online matches, by the names that a RuntimeConfig uses.
class SimulationAssets {
public:
    /// Reads assets/config/online/.
    static std::shared_ptr<SimulationAssets> Load();

    /// The configuration that a party starts from for this mode.
    const RuntimeConfig& ConfigFor(MultiplayerGameMode mode) const;
    std::span<const std::shared_ptr<const ArenaConfig>> Arenas() const { return _arenas; }

    // These answer none for an unknown name.
    std::shared_ptr<const ArenaConfig> FindArena(std::string_view name) const;
    MatchSettings* FindMatchSettings(const std::string& name);
    const MatchSettings* FindMatchSettings(const std::string& name) const;
    const SimulationPrototypes* FindPrototypes(const std::string& name) const;

    /// A copy of the arena with the size and segment count that the configuration asks for, to put in MatchSettings.
    static std::shared_ptr<const ArenaConfig> CreateMatchArena(const ArenaConfig& source, const RuntimeConfig& config);

private:
    std::vector<std::shared_ptr<const ArenaConfig>> _arenas;
    std::map<std::string, MatchSettings> _settings;
    std::map<std::string, SimulationPrototypes> _prototypes;
    std::vector<RuntimeConfig> _configs;
};

} // namespace Corvel::Simulation
