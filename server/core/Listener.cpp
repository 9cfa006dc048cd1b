/*
 * Starts the HTTP/2 engine with the limits from the settings, and keeps the port and address that
 * it can be reached at.
 */
#include "server/core/Listener.h"

#include "server/core/Addresses.h"
#include "server/core/Options.h"
#include "server/core/Settings.h"
#include "server/core/WhoGivesWay.h"
#include "server/http2/Engine.h"

#include <fmt/format.h>

namespace Corvel::Server {

// The memory bound is widened before the shift from MiB to bytes: 64 becomes 67108864.
Listener::Listener(const Options& options, const Settings& settings, const Certificate& certificate,
                   const Router& router)
    : _engine(std::make_unique<Http2::Engine>(
          options.Host, options.Port,
          Http2::Engine::Bounds{.Connections = settings.MaxConnections,
                                .ConnectionsPerAddress = settings.MaxConnectionsPerAddress,
                                .CallsPerAddress = settings.MaxCallsPerAddress,
                                .MemoryBytes = static_cast<std::int64_t>(settings.ConnectionMemoryMb) << 20},
          certificate, router)) {
    // Asked of the engine, since the port in the options may be 0.
    _port = _engine->Port();
    _url = fmt::format("https://{}:{}", HostPart(options.PublicHost), _port);
}

// Defined here, where Engine is a complete type, as the unique_ptr needs.
Listener::~Listener() = default;

} // namespace Corvel::Server
