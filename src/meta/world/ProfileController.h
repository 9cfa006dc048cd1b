#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"
#include "meta/world/WorldV3PlayerModel.h"

namespace Corvel {

class Sprite;

/// Holds the player's profile, and makes up those of bots.
// TODO(meta/world): everything but what the player calls
class ProfileController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool HasUserProfilePicture() const { return false; }
    bool HasCustomName() const { return false; }
    void ReleaseProfilePictureInUse(const Ref<Sprite>&) {}
    Ref<WorldV3PlayerModel> GetPlayerProfileModel() const {
        const auto model = GetBotProfileModel();
        model->isLocalPlayer = true;
        return model;
    }
    Ref<WorldV3PlayerModel> GetBotProfileModel() const { return MakeRef<WorldV3PlayerModel>(); }
};

} // namespace Corvel
