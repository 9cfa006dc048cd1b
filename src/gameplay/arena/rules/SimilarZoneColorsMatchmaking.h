#pragma once

#include "engine/math/Color.h"
#include "engine/object/Object.h"

#include <string>
#include <vector>

namespace Corvel {

class SkinController;
class SkinModel;
class ZoneManager;

/// Keeps zones of like colours out of one match.
class SimilarZoneColorsMatchmaking {
public:
    static bool IsActive();
    /// By hue alone. Greys are like each other, and like nothing else.
    static bool AreSimilar(Color a, Color b, float thresholdDegrees);

    /// The skins whose zone is like that of a living player, or of the skin that the local player will wear.
    static std::vector<Handle<SkinModel>>
    BuildColorExcludedSkinSet(const ZoneManager& zoneManager, const SkinController& skins, float thresholdDegrees);
    /// The given ids, and those of the skins whose zone is like that of a living player or of the worn skin.
    static std::vector<std::string> BuildExcludedSkinIds(const ZoneManager& zoneManager, const SkinController& skins,
                                                         float thresholdDegrees,
                                                         std::vector<std::string> baseExclusions);
    /// The skins whose zone is like the local player's, or, before the player is in, like the skin that it will wear.
    static std::vector<Handle<SkinModel>> BuildLocalPlayerExcludedSkinSet(const ZoneManager& zoneManager,
                                                                          const SkinController& skins,
                                                                          float thresholdDegrees);
    /// Appends the ids of the skins whose zone is like that of a listed one.
    static void ExpandExcludedSkinIdsByColor(const SkinController& skins, std::vector<std::string>& excludeSkins,
                                             float thresholdDegrees);
};

} // namespace Corvel
