/*
 * Keeps what is known of a server under its target, the text that `TargetOf` cuts from a URL.
 * Fingerprints come from the active settings or from the preferences, while rooms addresses live
 * in a map that is emptied at engine shutdown. Lookups compare the exact text, so a value must be
 * read with the same target that it was stored under.
 */
#include "backend/client/transport/KnownServers.h"

#include "backend/client/package/NakamaSettingsAsset.h"
#include "engine/data/Preferences.h"
#include "engine/runtime/Engine.h"

#include <map>
#include <utility>

namespace Corvel::Backend {
namespace {

constexpr std::string_view PinKeyPrefix = "corvel.server_pin.";

// The transparent `std::less<>` lets `find` take a `string_view` without building a string.
std::map<std::string, std::string, std::less<>>& RoomsAddresses() {
    static std::map<std::string, std::string, std::less<>> addresses;
    static bool isReset = true;
    // Registers the shutdown hook once per engine run. The hook sets the flag again, so a later
    // run in the same process registers its own.
    if (std::exchange(isReset, false)) {
        Engine::AtShutdown([] {
            addresses.clear();
            isReset = true;
        });
    }
    return addresses;
}

std::string PinKey(std::string_view target) {
    return std::string(PinKeyPrefix) + std::string(target);
}

} // namespace

std::string KnownServers::TargetOf(std::string_view url) {
    if (const size_t scheme = url.find("://"); scheme != url.npos) {
        url.remove_prefix(scheme + 3);
    }
    return std::string(url.substr(0, url.find('/')));
}

std::string KnownServers::HostOf(std::string_view target) {
    const size_t colon = target.rfind(':');
    // A colon with a "]" after it belongs to an IPv6 address: "[::1]" stays whole, and
    // "[::1]:7349" gives "[::1]".
    const bool hasPort = colon != target.npos && target.find(']', colon) == target.npos;
    return std::string(hasPort ? target.substr(0, colon) : target);
}

std::optional<std::string> KnownServers::Pin(std::string_view target) {
    if (const NakamaSettingsAsset* settings = NakamaSettingsAsset::Load()) {
        const auto active = settings->EnvironmentDefinition();
        // The configured fingerprint counts for its own host only; any other target falls through
        // to the kept one.
        if (!active.fingerprint.empty() && TargetOf(active.host) == target) {
            return active.fingerprint;
        }
    }
    const std::string key = PinKey(target);
    return Preferences::HasKey(key) ? std::optional(Preferences::GetString(key)) : std::nullopt;
}

// Replaces an earlier fingerprint of the target, so the decision to accept a new one is the
// caller's. An unchanged one causes no write.
void KnownServers::KeepPin(std::string_view target, std::string_view fingerprint) {
    const std::string key = PinKey(target);
    if (Preferences::GetString(key) != fingerprint) {
        Preferences::SetString(key, fingerprint);
        Preferences::Save();
    }
}

std::string KnownServers::Current() {
    const NakamaSettingsAsset* settings = NakamaSettingsAsset::Load();
    return settings ? TargetOf(settings->EnvironmentDefinition().host) : std::string();
}

std::string KnownServers::RoomsAddress(std::string_view target) {
    const auto& addresses = RoomsAddresses();
    const auto found = addresses.find(target);
    return found == addresses.end() ? std::string() : found->second;
}

void KnownServers::SetRoomsAddress(std::string_view target, std::string address) {
    RoomsAddresses()[std::string(target)] = std::move(address);
}

} // namespace Corvel::Backend
