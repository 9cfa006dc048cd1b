/*
 * Finds arenas by name for party maps, ignoring case. A lookup tries the arenas already found,
 * then the names known to be missing, and only then scans the authored list and asks the
 * simulation assets for the referenced arena. Both outcomes are remembered, so a repeated name
 * skips the scan.
 */
#include "online/party/maps/ArenaCatalog.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/JsonSerializer.h"
#include "online/simulation/content/SimulationAssets.h"

#include <algorithm>
#include <cctype>

namespace Corvel {

bool ArenaCatalog::IgnoreCase::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts matter: std::tolower is undefined for a negative char, which a byte outside
        // ASCII can be.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

ArenaCatalog::ArenaCatalog(std::vector<Entry> arenas, std::shared_ptr<const Simulation::SimulationAssets> assets)
    : _arenas(std::move(arenas)), _assets(std::move(assets)) {}

ArenaCatalog ArenaCatalog::Load(std::shared_ptr<const Simulation::SimulationAssets> assets) {
    return ArenaCatalog(JsonSerializer::LoadAsset<std::vector<Entry>>("config/party/arena-catalog.json"),
                        std::move(assets));
}

Task<std::shared_ptr<const Simulation::ArenaConfig>> ArenaCatalog::TryGetAsync(std::string arenaName,
                                                                               CancellationToken token) {
    token.ThrowIfCancelled();
    if (arenaName.empty()) {
        co_return nullptr;
    }
    if (const auto found = _byName.find(arenaName); found != _byName.end()) {
        co_return found->second;
    }
    if (_missingNames.contains(arenaName)) {
        co_return nullptr;
    }
    // Two names are equal when neither sorts before the other, the same test that the map and the
    // set use.
    const auto entry = std::ranges::find_if(_arenas, [&](const Entry& candidate) {
        return !IgnoreCase()(candidate.Name, arenaName) && !IgnoreCase()(arenaName, candidate.Name);
    });
    std::shared_ptr<const Simulation::ArenaConfig> arena;
    if (entry != _arenas.end() && !entry->Reference.empty() && _assets) {
        arena = _assets->FindArena(entry->Reference);
    }
    if (!arena) {
        // Covers a listed arena too, when its reference is empty, there are no assets or the
        // assets do not hold it.
        _missingNames.insert(arenaName);
        co_return nullptr;
    }
    if (!_byName.emplace(entry->Name, arena).second) {
        VandorLogger::LogError("[ArenaCatalog] Duplicate arena name '" + entry->Name + "', keeping the first entry.",
                               LogCategory::Multiplayer);
    }
    co_return arena;
}

} // namespace Corvel
