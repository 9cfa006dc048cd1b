#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

enum class DtsProgressionTrack { World, WorldLeague, Chapters };

/// Resolves the arena and the opponents of each level.
// TODO(gameplay/bots): everything but what the match calls
class DifficultyTuningSystemController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool IsActive() const { return false; }
    bool IsSpawnPosActive() const { return false; }
    int ResolvedSpawnPos() const { return 0; }
    static bool ShouldUseDtsLevelSize() { return false; }
    bool IsLevelShapeActive() const { return false; }
    DtsProgressionTrack ActiveTrack() const { return DtsProgressionTrack::World; }
    int ResolvedShapeIndex() const { return -1; }
    static bool ShouldDtsControlMappings() { return false; }
};

} // namespace Corvel
