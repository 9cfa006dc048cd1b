#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

namespace Corvel {

enum class NotificationAuthorizationState { Denied = -1, Unknown = 0, Granted = 1 };

/// Knows whether the player may be sent notifications.
// TODO(appservices/notifications): everything but what the presence reads
class NotificationPermissionService final : public Object, public IService {
public:
    Event<> OnAuthorizationStateChanged;

    void OnServiceInitialize() override {}
    NotificationAuthorizationState AuthorizationState() const { return NotificationAuthorizationState::Unknown; }
};

} // namespace Corvel
