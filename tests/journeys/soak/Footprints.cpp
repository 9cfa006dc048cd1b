#include "journeys/soak/Footprints.h"

#include "core/services/ServiceController.h"
#include "engine/object/Object.h"
#include "engine/platform/DeviceInfo.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <span>

namespace Corvel {

namespace {

constexpr const char* AllObjects = "objects";
constexpr const char* Memory = "heap KB";
constexpr const char* Meshes = "Mesh";
constexpr const char* Crowd = "players";
constexpr const char* LargestCrowd = "most players";
constexpr std::size_t Stretches = 4;

/// How much a count must rise from one stretch to the next to be growing: by both of these.
struct Rise {
    int Count;
    float Share;
};

/// The first levels each bring something new, so only a long run of alike visits can be judged finely; among those the
/// least counts barely move, so a leak of a few objects a match shows.
constexpr std::size_t VisitsOfALongSitting = 24;
constexpr Rise CoarseRise{25, 0.15f};
constexpr Rise FineRise{8, 0.005f};

int CountIn(const std::map<std::string, int>& counts, const std::string& name) {
    const auto found = counts.find(name);
    return found == counts.end() ? 0 : found->second;
}

int Floor(std::span<const std::map<std::string, int>> visits, const std::string& name) {
    return CountIn(std::ranges::min(visits, {}, [&](const auto& counts) { return CountIn(counts, name); }), name);
}

} // namespace

void Footprints::Take() {
    Counts& counts = _visits.emplace_back(_census.CountByType());
    counts[AllObjects] = static_cast<int>(Object::LiveCount());
    counts[Memory] = static_cast<int>(DeviceInfo::HeapBytes() / 1024);
    const auto zones = ServiceController::TryGet<ZoneManager>();
    counts[Crowd] = zones ? static_cast<int>(zones->Players().size()) : 0;
    _largestCrowd = std::max(_largestCrowd, counts[Crowd]);
    counts[LargestCrowd] = _largestCrowd;
}

std::string Footprints::Growth() const {
    std::map<std::pair<int, int>, std::vector<Counts>> alike;
    for (const Counts& visit : _visits) {
        alike[{CountIn(visit, Crowd), CountIn(visit, LargestCrowd)}].push_back(visit);
    }
    std::string growth;
    for (const auto& [crowd, visits] : alike) {
        growth += GrowthAmong(visits);
    }
    return growth;
}

std::string Footprints::GrowthAmong(std::span<const Counts> visits) const {
    std::string growth;
    if (visits.size() < Stretches) {
        return growth;
    }
    const Rise rise = visits.size() < VisitsOfALongSitting ? CoarseRise : FineRise;
    const std::size_t length = visits.size() / Stretches;
    for (const auto& entry : visits.back()) {
        if (entry.first == Crowd || entry.first == LargestCrowd) {
            continue;
        }
        std::array<int, Stretches> floors{};
        for (std::size_t stretch = 0; stretch < Stretches; ++stretch) {
            floors[stretch] = Floor(visits.last(length * Stretches).subspan(stretch * length, length), entry.first);
        }
        const int leastRise = std::max(rise.Count, static_cast<int>(static_cast<float>(floors.front()) * rise.Share));
        const auto isLevel = [leastRise](int before, int after) { return after - before < leastRise; };
        // A pool that fills as the levels grow tapers off, and a leak does not.
        const bool tapersOff = 2 * (floors[3] - floors[2]) < floors[2] - floors[1];
        if (!tapersOff && std::ranges::adjacent_find(floors, isLevel) == floors.end()) {
            growth += fmt::format("{}: {} among {} visits with {} players\n", entry.first, fmt::join(floors, ", "),
                                  visits.size(), CountIn(visits.back(), Crowd));
        }
    }
    return growth;
}

std::string Footprints::Leftovers() const {
    std::string leftovers;
    for (const auto& [type, count] : _census.CountByType()) {
        // Shaders, the unit square and the white texture are made once for the whole process.
        if (type != "Shader" && (count > 1 || (type != Meshes && type != "Texture"))) {
            leftovers += fmt::format("{}: {}\n", type, count);
        }
    }
    return leftovers;
}

std::string Footprints::Summary() const {
    std::string summary;
    for (const char* name : {AllObjects, Meshes, Memory, Crowd}) {
        summary += fmt::format("{} {}/{}/{}; ", name, CountIn(_visits.front(), name),
                               CountIn(_visits[_visits.size() / 2], name), CountIn(_visits.back(), name));
    }
    return summary;
}

} // namespace Corvel
