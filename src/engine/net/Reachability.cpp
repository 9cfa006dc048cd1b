/*
 * Decides whether the game counts as online, from one process-wide state that the setters and
 * reports change and IsOnline and HasNetwork read. A choice made with SetOnline comes first;
 * without one, the answer is yes until FollowDesktop is on, and from then on it combines the
 * network monitor with what was last reported of the server. The state has no lock, so callers
 * must keep to one thread.
 */
#include "engine/net/Reachability.h"

#include "engine/platform/desktop/NetworkMonitor.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

#include <optional>
#include <string>

namespace Corvel {
namespace {

struct State {
    std::optional<bool> Chosen;
    bool IsFollowingDesktop = false;
    bool IsServiceLocal = false;
    bool IsServiceUnreachable = false;
    // Serves only to log changes; empty at first, it differs from either answer, so the first one
    // is logged too.
    std::optional<bool> LastAnswer;
};

State& Current() {
    static State state;
    return state;
}

std::string_view HostOf(std::string_view url) {
    if (const std::size_t scheme = url.find("://"); scheme != std::string_view::npos) {
        url.remove_prefix(scheme + 3);
    }
    url = url.substr(0, url.find_first_of("/?#"));
    if (url.starts_with('[')) {
        return url.substr(1, url.find(']') - 1);
    }
    return url.substr(0, url.rfind(':'));
}

bool IsLoopback(std::string_view host) {
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

bool HasAWayOut() {
    const State& state = Current();
    return state.IsServiceLocal || NetworkMonitor::IsNetworkAvailable();
}

// A server reported unreachable counts as offline even when it is local.
bool Follow() {
    return !Current().IsServiceUnreachable && HasAWayOut();
}

} // namespace

bool Reachability::IsOnline() {
    State& state = Current();
    if (state.Chosen) {
        return *state.Chosen;
    }
    if (!state.IsFollowingDesktop) {
        return true;
    }
    const bool isOnline = Follow();
    if (state.LastAnswer != isOnline) {
        // Only the server may be out of reach, with the network there: that is what the player's trouble is.
        const bool hasNetwork = HasAWayOut();
        Log::Info(isOnline     ? "The network and the server are reachable"
                  : hasNetwork ? "The server does not answer; the game plays offline"
                               : "The network is not reachable; the game plays offline");
        state.LastAnswer = isOnline;
    }
    return isOnline;
}

bool Reachability::HasNetwork() {
    const State& state = Current();
    if (state.Chosen) {
        return *state.Chosen;
    }
    return !state.IsFollowingDesktop || HasAWayOut();
}

void Reachability::SetOnline(bool isOnline) {
    Current().Chosen = isOnline;
    // Only the choice is cleared; following and what is known of the server stay.
    Engine::AtShutdown([] { Current().Chosen.reset(); });
}

void Reachability::FollowDesktop(bool isFollowing) {
    Current().IsFollowingDesktop = isFollowing;
}

void Reachability::SetServiceAddress(std::string_view url) {
    Current().IsServiceLocal = IsLoopback(HostOf(url));
    // A failure of the previous address says nothing about the new one.
    Current().IsServiceUnreachable = false;
}

void Reachability::ReportServiceAnswered() {
    Current().IsServiceUnreachable = false;
}

void Reachability::ReportServiceUnreachable() {
    Current().IsServiceUnreachable = true;
}

} // namespace Corvel
