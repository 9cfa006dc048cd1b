#pragma once

#include "engine/object/ObjectCensus.h"

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvel {

/// What the game holds each time that it comes back to one place: objects by type, meshes among them, and memory.
class Footprints {
public:
    void Take();

    /// Whatever keeps growing, one to a line. Bots come and go, and a pool fills in one step when its feature first
    /// appears, so it is what has a higher least count in each quarter of the visits than in the one before. The crowd
    /// grows with the player's level, the pools with the largest crowd met, and a few kept views with what the game has
    /// offered the player so far. So visits are only compared with those of the same crowd after the same largest one,
    /// that hold as many of those views.
    std::string Growth() const;
    /// The objects that are left, one type to a line.
    std::string Leftovers() const;
    /// The totals at the first, middle and last visit.
    std::string Summary() const;

private:
    /// By the index of the name. Kept small, since the visits' own records would otherwise count as the heap's growth.
    using Counts = std::vector<int>;

    std::size_t IndexOf(const std::string& name);
    std::string GrowthAmong(std::span<const Counts> visits) const;

    ObjectCensus _census;
    std::vector<std::string> _names;
    std::unordered_map<std::string, std::size_t> _indices;
    std::vector<Counts> _visits;
    int _largestCrowd = 0;
};

} // namespace Corvel
