#pragma once

#include "engine/math/Color.h"
#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class SkinController;
class SkinModel;
class ZoneManager;

/// Keeps zones of like colours out of one match.
// TODO(gameplay/arena): everything but what territory calls
class SimilarZoneColorsMatchmaking {
public:
    static bool IsActive() { return false; }
    static bool AreSimilar(Color, Color, float /*thresholdDegrees*/) { return false; }
    static std::vector<Handle<SkinModel>> BuildColorExcludedSkinSet(const ZoneManager&, const SkinController&,
                                                                    float /*thresholdDegrees*/) {
        return {};
    }
};

} // namespace Corvel
