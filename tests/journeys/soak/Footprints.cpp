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
/// Views that are kept, and grow as the player gets on, up to what the game has to offer: the pieces of the season map
/// that its road has climbed to, the rows and headers of the character list as characters are offered, and the prizes
/// on the bars of the level's end as its milestones grow.
constexpr std::array ProgressViews{"ChaptersMapChunkView", "CharacterSelectionRowView", "CharacterSelectionHeaderView",
                                   "GameplayMilestonesPrize"};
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

int CountIn(const std::vector<int>& counts, std::size_t name) {
    return name < counts.size() ? counts[name] : 0;
}

int Floor(std::span<const std::vector<int>> visits, std::size_t name) {
    return CountIn(std::ranges::min(visits, {}, [&](const auto& counts) { return CountIn(counts, name); }), name);
}

} // namespace

std::size_t Footprints::IndexOf(const std::string& name) {
    const auto [found, isNew] = _indices.try_emplace(name, _names.size());
    if (isNew) {
        _names.push_back(name);
    }
    return found->second;
}

void Footprints::Take() {
    // Before this visit's record is made, so that only what the game holds is counted.
    const int heap = static_cast<int>(DeviceInfo::HeapBytes() / 1024);
    const auto zones = ServiceController::TryGet<ZoneManager>();
    const int crowd = zones ? static_cast<int>(zones->Players().size()) : 0;
    _largestCrowd = std::max(_largestCrowd, crowd);
    Counts counts;
    const auto set = [&](const std::string& name, int count) {
        const std::size_t index = IndexOf(name);
        counts.resize(std::max(counts.size(), index + 1));
        counts[index] = count;
    };
    for (const auto& [type, count] : _census.CountByType()) {
        set(type, count);
    }
    set(AllObjects, static_cast<int>(Object::LiveCount()));
    set(Memory, heap);
    set(Crowd, crowd);
    set(LargestCrowd, _largestCrowd);
    counts.shrink_to_fit();
    _visits.push_back(std::move(counts));
}

std::string Footprints::Growth() const {
    if (_visits.empty()) {
        return "";
    }
    std::map<std::vector<int>, std::vector<Counts>> alike;
    for (const Counts& visit : _visits) {
        std::vector<int> key{CountIn(visit, _indices.at(Crowd)), CountIn(visit, _indices.at(LargestCrowd))};
        for (const char* view : ProgressViews) {
            const auto found = _indices.find(view);
            key.push_back(found == _indices.end() ? 0 : CountIn(visit, found->second));
        }
        alike[key].push_back(visit);
    }
    std::string growth;
    for (const auto& [kind, visits] : alike) {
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
    for (std::size_t name = 0; name < visits.back().size(); ++name) {
        if (_names[name] == Crowd || _names[name] == LargestCrowd || visits.back()[name] == 0) {
            continue;
        }
        std::array<int, Stretches> floors{};
        for (std::size_t stretch = 0; stretch < Stretches; ++stretch) {
            floors[stretch] = Floor(visits.last(length * Stretches).subspan(stretch * length, length), name);
        }
        const int leastRise = std::max(rise.Count, static_cast<int>(static_cast<float>(floors.front()) * rise.Share));
        const auto isLevel = [leastRise](int before, int after) { return after - before < leastRise; };
        // A pool that fills as the levels grow tapers off, and a leak does not.
        const bool tapersOff = 2 * (floors[3] - floors[2]) < floors[2] - floors[1];
        if (!tapersOff && std::ranges::adjacent_find(floors, isLevel) == floors.end()) {
            growth += fmt::format("{}: {} among {} visits with {} players\n", _names[name], fmt::join(floors, ", "),
                                  visits.size(), CountIn(visits.back(), _indices.at(Crowd)));
        }
    }
    return growth;
}

std::string Footprints::Leftovers() const {
    std::string leftovers;
    for (const auto& [type, count] : _census.CountByType()) {
        // Shaders, the unit square, the white texture and the screen's target, from the first frame drawn, are made
        // once for the whole process.
        if (type != "Shader" && (count > 1 || (type != Meshes && type != "Texture" && type != "RenderTexture"))) {
            leftovers += fmt::format("{}: {}\n", type, count);
        }
    }
    return leftovers;
}

std::string Footprints::Summary() const {
    std::string summary;
    for (const char* name : {AllObjects, Meshes, Memory, Crowd}) {
        const auto found = _indices.find(name);
        const std::size_t index = found == _indices.end() ? _names.size() : found->second;
        summary += fmt::format("{} {}/{}/{}; ", name, CountIn(_visits.front(), index),
                               CountIn(_visits[_visits.size() / 2], index), CountIn(_visits.back(), index));
    }
    return summary;
}

} // namespace Corvel
