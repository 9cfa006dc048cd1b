#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/data/Fields.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvel {

namespace Simulation {
class ArenaConfig;
class SimulationAssets;
} // namespace Simulation

/// The arenas that a map's shape names, as authored in assets/config/party/arena-catalog.json.
class ArenaCatalog {
public:
    struct Entry {
        std::string Name;
        /// The arena of the simulation's content.
        std::string Reference;
        CORVEL_FIELDS(Name, Reference)
    };

    ArenaCatalog(std::vector<Entry> arenas, std::shared_ptr<const Simulation::SimulationAssets> assets);
    /// The catalog that ships, over the simulation's content.
    static ArenaCatalog Load(std::shared_ptr<const Simulation::SimulationAssets> assets);

    /// None for an empty or unknown name; an unknown one is remembered and never looked up again.
    Task<std::shared_ptr<const Simulation::ArenaConfig>> TryGetAsync(std::string arenaName, CancellationToken token);
    const std::vector<Entry>& Arenas() const { return _arenas; }

private:
    struct IgnoreCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    std::vector<Entry> _arenas;
    std::shared_ptr<const Simulation::SimulationAssets> _assets;
    std::map<std::string, std::shared_ptr<const Simulation::ArenaConfig>, IgnoreCase> _byName;
    std::set<std::string, IgnoreCase> _missingNames;
};

} // namespace Corvel
