#pragma once

#include "backend/identity/authenticators/email/IEmailCodeVerifier.h"
#include "server/support/TestServer.h"

#include <string>

namespace Corvel::Backend {

/// Answers the game's question for a mailed code by reading the test server's outbox, as a player reads their mail.
struct OutboxReader final : IEmailCodeVerifier {
    explicit OutboxReader(const Server::TestServer& server) : Outbox(server) {}

    Task<std::string> GetVerificationCodeAsync(std::string email, CancellationToken) override {
        return FromResult(GivesUp ? "" : Outbox.EmailCode(email));
    }

    const Server::TestServer& Outbox;
    bool GivesUp = false;
};

} // namespace Corvel::Backend
