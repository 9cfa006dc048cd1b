#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Backend {

/// What this game knows of the servers that it has met, by their "host:port": the fingerprint of each one's
/// certificate, kept across runs so that another server at the same address is refused, and where the current one
/// serves its party rooms. Main thread.
class KnownServers {
public:
    /// "host:port" of an address with a scheme, such as "https://192.168.1.20:7349".
    static std::string TargetOf(std::string_view url);
    /// The host of a "host:port".
    static std::string HostOf(std::string_view target);

    /// The fingerprint that the active settings name for the server, else the one met there first.
    static std::optional<std::string> Pin(std::string_view target);
    static void KeepPin(std::string_view target, std::string_view fingerprint);

    /// "host:port" of the server that the active settings name; empty when none is configured.
    static std::string Current();
    /// Where the server said that its rooms are, in this run.
    static std::string RoomsAddress(std::string_view target);
    static void SetRoomsAddress(std::string_view target, std::string address);
};

} // namespace Corvel::Backend
