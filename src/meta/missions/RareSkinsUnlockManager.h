#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"
#include "meta/missions/RareSkinMission.h"

#include <vector>

namespace Corvel {

class SkinModel;

/// The missions that unlock rare skins.
// TODO(meta/missions): everything but what the skins call
class RareSkinsUnlockManager final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    Handle<RareSkinMission> GetMissionForSkin(std::string_view /*skinId*/) const { return nullptr; }
    std::vector<Handle<SkinModel>> GetSkins() const { return {}; }
    /// Sorts the skins by the missions that unlock them: the mission's type, then its goal.
    static constexpr int NoMissionSorterIdx = 2147483647;
    // TODO(meta/missions): the type sorter id x 10000 + the goal of the skin's mission
    int MissionSorterIdxForSkin(std::string_view /*skinId*/) const { return NoMissionSorterIdx; }
};

} // namespace Corvel
