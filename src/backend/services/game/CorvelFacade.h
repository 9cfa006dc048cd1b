#pragma once

#include "engine/object/Object.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace Corvel::Backend {

/// The base of the services through which the game reaches one of its adapters. Until the channel is open, every call
/// throws `std::logic_error`. Nothing is cached or retried: what the adapter throws reaches the caller.
template <class GrpcClient>
class CorvelFacade : public Object {
public:
    using Client = GrpcClient;

    explicit CorvelFacade(Ref<Client> client) : _client(std::move(client)) {}

    bool IsReady() const { return _client->IsReady(); }

protected:
    Client& ReadyClient() const {
        if (!IsReady()) {
            throw std::logic_error(
                fmt::format("Corvel {} client is not initialized yet; check IsReady before calling.", Client::Subject));
        }
        return *_client;
    }

private:
    Ref<Client> _client;
};

} // namespace Corvel::Backend
