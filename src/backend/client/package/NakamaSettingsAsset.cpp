/*
 * Settles which server the backend client is to use. The setters switch between the built-in
 * servers and a named custom one, ApplyProcessEnvironment overwrites both built-in ones, and
 * EnvironmentDefinition works out the answer afresh at each call. It answers with a copy, so a
 * definition fetched earlier does not follow a later change.
 */
#include "backend/client/package/NakamaSettingsAsset.h"

#include "backend/client/package/NakamaLogger.h"
#include "backend/client/package/ServerChoice.h"
#include "backend/client/transport/ServerTrouble.h"
#include "engine/data/Enum.h"
#include "sdk/core/services/SettingsAsset.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Corvel::Backend {

NakamaSettingsAsset* NakamaSettingsAsset::Load() {
    return Sdk::SettingsAsset<NakamaSettingsAsset>::Load();
}

NakamaEnvironmentDefinition NakamaSettingsAsset::EnvironmentDefinition() const {
    // The name wins over Environment only while it finds a complete entry: if "staging" is active
    // but its entry has no serverKey, the answer is DevServer or ProdServer.
    if (const auto* custom = FindCustomEnvironment(ActiveCustomEnvironmentName); custom && !custom->IsEmpty()) {
        return *custom;
    }
    return Environment == NakamaEnvironment::Production ? ProdServer : DevServer;
}

// The pointer leads into CustomEnvironments and holds only until that vector changes. Of two
// entries with one name the first is found; an empty name finds none, even if an entry has no
// name.
const NakamaCustomEnvironmentDefinition* NakamaSettingsAsset::FindCustomEnvironment(std::string_view name) const {
    const auto found = std::ranges::find(CustomEnvironments, name, &NakamaCustomEnvironmentDefinition::name);
    return name.empty() || found == CustomEnvironments.end() ? nullptr : &*found;
}

void NakamaSettingsAsset::SetEnvironment(NakamaEnvironment environment) {
    // A complete custom entry would otherwise go on winning in EnvironmentDefinition, and the new
    // value would have no effect.
    ActiveCustomEnvironmentName.clear();
    Environment = environment;
    NakamaLogger::Server().Info("Environment changed to: " + Enum::Name(environment));
}

void NakamaSettingsAsset::SetActiveCustomEnvironment(std::string name) {
    NakamaLogger::Server().Info(name.empty() ? "Active custom environment cleared, reverting to Development/Production"
                                             : "Active custom environment changed to: " + name);
    ActiveCustomEnvironmentName = std::move(name);
}

void NakamaSettingsAsset::ApplyProcessEnvironment() {
    const char* host = std::getenv("CORVEL_BACKEND_HOST");
    // A variable that is set but empty counts as unset; on this path the servers stay as they were
    // loaded.
    if (!host || !*host) {
        // Set by the launcher when the server that comes with the game did not start; it matters only when the
        // player chose no other.
        const std::string_view refused =
            std::getenv("CORVEL_BACKEND_REFUSED") ? std::getenv("CORVEL_BACKEND_REFUSED") : "";
        if (!refused.empty() && !ServerChoice::Chosen()) {
            // Holds for any reason other than the three tested below.
            ServerTroubleKind kind = ServerTroubleKind::DidNotStart;
            std::string_view why = "see its log";
            if (refused == "damaged") {
                kind = ServerTroubleKind::DamagedData;
                why = "its data is damaged";
            } else if (refused == "newer") {
                kind = ServerTroubleKind::NewerData;
                why = "its data is a newer release's, which it leaves as it is";
            } else if (refused == "full") {
                kind = ServerTroubleKind::FullDisk;
                why = "the disk that holds its data is full";
            }
            NakamaLogger::Server().Warn(
                fmt::format("The game's own server did not start ({}); it plays offline.", why));
            ServerTrouble::Report(kind);
        }
        return;
    }
    const char* key = std::getenv("CORVEL_BACKEND_KEY");
    const char* pin = std::getenv("CORVEL_BACKEND_PIN");
    // The whole definition is replaced, so cloudProjectNumber goes back to 0. Building a
    // std::string from a null pointer is undefined, hence the empty text for a variable that is
    // not set.
    DevServer = {.host = host, .serverKey = key ? key : "", .fingerprint = pin ? pin : ""};
    ProdServer = DevServer;
}

} // namespace Corvel::Backend
