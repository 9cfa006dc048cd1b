#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Playing with friends in one room.
// TODO(online/party): everything but what the home screen calls
class PartyModeService final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool IsInPartyRoom() const { return false; }
};

} // namespace Corvel
