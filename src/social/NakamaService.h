#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

/// The game's session with the backend.
// TODO(social): everything but what the settings and the profile call
class NakamaService final : public Object, public IService {
public:
    Event<bool> OnAvailabilityChanged;

    void OnServiceInitialize() override {}

    bool IsAvailable() const { return false; }
    std::string UserId() const { return {}; }
};

} // namespace Corvel
