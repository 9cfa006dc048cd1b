#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The weekly outfit offers.
// TODO(skins/outfits): everything but what the home screen calls; be an IHomeEventButtonOwner
class CharacterOutfitsController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool ShouldShowOutfitNotification() const { return false; }
};

} // namespace Corvel
