#pragma once

#include "server/core/Options.h"

#include <memory>
#include <string>
#include <string_view>

namespace Corvel::Server {

class Standing;

/// The game's backend: one data folder, and the services that answer from it.
class BackendServer {
public:
    /// Opens the data folder, and sets it up on the first start.
    explicit BackendServer(Options options);
    ~BackendServer();

    /// Answers calls from now until it is destroyed.
    void Listen();

    /// Known once it listens.
    const std::string& Url() const;
    int Port() const;

    const std::string& ServerKey() const;
    /// Where players reach the party rooms, "PUBLIC-HOST:PORT"; known once it listens.
    std::string RoomsAddress() const;
    /// The pin of the certificate that both the backend and the rooms show.
    const std::string& Fingerprint() const;
    /// The link that points a game at this server: its address, its key and its fingerprint.
    std::string JoinLink() const;

    /// Where codes that prove addresses go: a sentence for the operator.
    std::string MailNote() const;
    /// What the operator should know of the update settings; empty when nothing.
    std::string UpdateNote() const;

    /// What it knows of its players' accounts and networks, which the SDK's services beside it share theirs by.
    const Standing& Standings() const;
    Standing& Standings();

    /// Has the user's master device lay the JSON object over a synced object at its next synchronisation.
    void AddOverride(std::string_view userId, std::string_view key, const std::string& json);

private:
    struct State;

    std::unique_ptr<State> _state;
};

} // namespace Corvel::Server
