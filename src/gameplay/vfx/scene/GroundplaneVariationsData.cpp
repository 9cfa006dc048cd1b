/*
 * Looks up ground variations by id or at random. Both routes end in GetVariation, which records
 * the id it returns so that the next random pick can leave it out.
 */
#include "gameplay/vfx/scene/GroundplaneVariationsData.h"

#include "engine/math/Random.h"

#include <algorithm>

namespace Corvel {

// The pointer reaches into the catalogue's own vector, so it must not outlive the catalogue.
const GroundplaneVariationsData::Variation* GroundplaneVariationsData::GetVariation(std::string_view id) {
    if (_variations.empty()) {
        return nullptr;
    }
    const auto found = std::ranges::find(_variations, id, &Variation::id);
    const Variation& variation = found != _variations.end() ? *found : _variations.front();
    _previousId = variation.id;
    return &variation;
}

const GroundplaneVariationsData::Variation* GroundplaneVariationsData::RandomVariation() {
    std::vector<std::string_view> others;
    for (const Variation& variation : _variations) {
        if (variation.id != _previousId) {
            others.push_back(variation.id);
        }
    }
    return GetVariation(others.empty() ? "" : others[Random::Cosmetic().Range(0, static_cast<int>(others.size()))]);
}

} // namespace Corvel
