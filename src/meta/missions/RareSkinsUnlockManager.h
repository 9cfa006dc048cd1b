#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class SkinModel;

/// The missions that unlock rare skins.
// TODO(meta/missions): everything but what the skins call
class RareSkinsUnlockManager final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    std::vector<Handle<SkinModel>> GetSkins() const { return {}; }
};

} // namespace Corvel
