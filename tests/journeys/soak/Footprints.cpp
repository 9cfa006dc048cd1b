#include "journeys/soak/Footprints.h"

#include "engine/object/Object.h"
#include "engine/platform/DeviceInfo.h"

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
constexpr std::size_t Stretches = 4;

/// How much a count must rise from one stretch to the next to be growing: by both of these.
struct Rise {
    int Count;
    float Share;
};

/// The first levels each bring something new, so only a long sitting can be judged finely.
constexpr std::size_t VisitsOfALongSitting = 32;
constexpr Rise CoarseRise{25, 0.15f};
constexpr Rise FineRise{8, 0.04f};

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
}

std::string Footprints::Growth() const {
    std::string growth;
    if (_visits.size() < Stretches) {
        return growth;
    }
    const Rise rise = _visits.size() < VisitsOfALongSitting ? CoarseRise : FineRise;
    const std::size_t length = _visits.size() / Stretches;
    for (const auto& entry : _visits.back()) {
        std::array<int, Stretches> floors{};
        for (std::size_t stretch = 0; stretch < Stretches; ++stretch) {
            floors[stretch] =
                Floor(std::span(_visits).last(length * Stretches).subspan(stretch * length, length), entry.first);
        }
        const int leastRise = std::max(rise.Count, static_cast<int>(static_cast<float>(floors.front()) * rise.Share));
        const auto isLevel = [leastRise](int before, int after) { return after - before < leastRise; };
        // A pool that fills as the levels grow tapers off, and a leak does not.
        const bool tapersOff = 2 * (floors[3] - floors[2]) < floors[2] - floors[1];
        if (!tapersOff && std::ranges::adjacent_find(floors, isLevel) == floors.end()) {
            growth += fmt::format("{}: {}\n", entry.first, fmt::join(floors, ", "));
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
    for (const char* name : {AllObjects, Meshes, Memory}) {
        summary += fmt::format("{} {}/{}/{}; ", name, CountIn(_visits.front(), name),
                               CountIn(_visits[_visits.size() / 2], name), CountIn(_visits.back(), name));
    }
    return summary;
}

} // namespace Corvel
