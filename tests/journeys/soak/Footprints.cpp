#include "journeys/soak/Footprints.h"

#include "engine/object/Object.h"
#include "engine/platform/DeviceInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

namespace Corvel {

namespace {

constexpr const char* AllObjects = "objects";
constexpr const char* Memory = "heap KB";
constexpr const char* Meshes = "Mesh";
constexpr std::size_t FewestVisits = 4;
constexpr int MarginCount = 30;
constexpr float MarginShare = 0.25f;

int CountIn(const std::map<std::string, int>& counts, const std::string& name) {
    const auto found = counts.find(name);
    return found == counts.end() ? 0 : found->second;
}

} // namespace

void Footprints::Take() {
    Counts& counts = _visits.emplace_back(_census.CountByType());
    counts[AllObjects] = static_cast<int>(Object::LiveCount());
    counts[Memory] = static_cast<int>(DeviceInfo::HeapBytes() / 1024);
}

std::string Footprints::Growth() const {
    std::string growth;
    if (_visits.size() < FewestVisits) {
        return growth;
    }
    const std::span<const Counts> early = std::span(_visits).first(_visits.size() / 2);
    const std::span<const Counts> late = std::span(_visits).last(_visits.size() / 4);
    for (const auto& entry : _visits.back()) {
        const auto count = [&](const Counts& counts) { return CountIn(counts, entry.first); };
        const int before = count(*std::ranges::max_element(early, {}, count));
        const int after = count(*std::ranges::min_element(late, {}, count));
        if (after > before + MarginCount + static_cast<int>(static_cast<float>(before) * MarginShare)) {
            growth += fmt::format("{}: {} to {}\n", entry.first, before, after);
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
