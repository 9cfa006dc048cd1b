/*
 * Tells whether a configured server is out of reach, and picks the message for it.
 */
#include "social/session/ServerAway.h"

#include "backend/client/package/ServerChoice.h"
#include "engine/net/Reachability.h"
#include "engine/text/Localization.h"
#include "social/session/NakamaService.h"

namespace Corvel {

bool ServerAway::IsAway() {
    return NakamaService::IsServerConfigured() && !Reachability::IsOnline();
}

std::string_view ServerAway::ToastTerm() {
    // Both are needed: a chosen server to leave and an own one to return to.
    const bool hasWayBack = Backend::ServerChoice::Chosen() && Backend::ServerChoice::HasOwnServer();
    return hasWayBack ? "Server/AwayWayBack" : "Server/Away";
}

std::string ServerAway::Toast() {
    return Localization::Translate(ToastTerm());
}

} // namespace Corvel
