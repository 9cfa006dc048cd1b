#pragma once

#include "engine/object/Event.h"

namespace Corvel::Sdk {

enum class NetworkState { Unknown, Connected, Disconnected };

/// Whether the device is online.
class IConnectivityService {
public:
    /// Only real changes, and none while the application is paused: the last of those comes on resuming.
    Event<NetworkState> OnConnectivityChanged;

    virtual ~IConnectivityService() = default;
    virtual NetworkState CurrentState() const = 0;
};

} // namespace Corvel::Sdk
