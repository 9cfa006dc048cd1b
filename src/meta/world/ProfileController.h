#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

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
};

} // namespace Corvel
