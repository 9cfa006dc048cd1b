#pragma once

#include "engine/object/ObjectCensus.h"

#include <vector>

namespace Corvel {

/// What the game holds each time that it comes back to one place: objects by type, meshes among them, and memory.
class Footprints {
public:
    void Take();

    /// Whatever has grown for good, one to a line. Pools and caches fill in the first half, and bots come and go, so
    /// it is what stays above the first half's peak, by more than a margin, all through the last quarter.
    std::string Growth() const;
    /// The objects that are left, one type to a line.
    std::string Leftovers() const;
    /// The totals at the first, middle and last visit.
    std::string Summary() const;

private:
    using Counts = std::map<std::string, int>;

    ObjectCensus _census;
    std::vector<Counts> _visits;
};

} // namespace Corvel
