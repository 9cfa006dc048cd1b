/*
 * Gives an adapter its server and sends its calls through the channel that the server has at that
 * moment. `InitializeAsync` has to come first, because `SendAsync` gets the server from
 * `Server()`, which throws without one. Readiness is reached once and never withdrawn.
 */
#include "backend/client/transport/NakamaClientBase.h"

#include "backend/client/transport/NakamaServer.h"
#include "engine/runtime/Time.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel::Backend {

void NakamaClientBase::OnIsReady(const Object* owner, Action handler) {
    if (_isReady) {
        handler();
    } else {
        _becameReady.Subscribe(owner, std::move(handler));
    }
}

Task<> NakamaClientBase::InitializeAsync(NakamaServer& server) {
    // Set before `MarkReady`, whose handlers may send a call at once. A later call replaces the
    // server without raising the event again.
    _server = server;
    MarkReady();
    return {};
}

void NakamaClientBase::MarkReady() {
    // The flag is already true while handlers run, so one that registers another has it run
    // immediately instead of losing it to the `Clear`.
    if (!std::exchange(_isReady, true)) {
        _becameReady.Raise();
        _becameReady.Clear();
    }
}

void NakamaClientBase::RequireText(std::string_view text, std::string_view what, std::string_view parameter) {
    if (text.empty()) {
        throw ArgumentError(fmt::format("{} cannot be null or empty", what), std::string(parameter));
    }
}

NakamaServer& NakamaClientBase::Server() const {
    if (!_server) {
        throw std::logic_error(TypeName() + " is not initialized.");
    }
    return *_server;
}

Task<std::string> NakamaClientBase::SendAsync(std::string_view path, std::string request, CallOptions options) const {
    const NakamaServer& server = Server();
    UnaryCall call{.Path = path, .Request = std::move(request), .Token = options.Token};
    // `Credentials::None` matches neither branch and leaves the metadata as it is.
    if (options.From == Credentials::Session) {
        call.Metadata = server.GetUserMetadata(options.SessionToken);
    } else if (options.From == Credentials::ServerKey) {
        call.Metadata = server.GetServerMetadata();
    }
    if (options.TimeoutSeconds) {
        // A point in time, not a span: 5 seconds asked for at 100 gives 105, however often the
        // call is sent.
        call.Deadline = Clock::Monotonic() + *options.TimeoutSeconds;
    }
    // This reference keeps the channel alive across the await, even if the server lets go of it
    // meanwhile.
    const Ref<CallInvoker> channel = server.GetChannel();
    if (!channel) {
        throw RpcError(RpcStatus::Unavailable, "No channel is open.");
    }
    co_return co_await channel->CallAsync(std::move(call));
}

} // namespace Corvel::Backend
