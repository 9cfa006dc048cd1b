#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Server {

struct Settings;

/// One message to one address, in plain text.
struct Mail {
    std::string To;
    std::string Subject;
    std::string Body;
};

/// Hands mail to the relay that the settings name, over SMTP with TLS.
namespace Mailer {

/// Whether the settings name a relay; without one, mail stays in the outbox folder for a player on this machine.
bool HasRelay(const Settings& settings);

/// The relay's reason for refusing the message, or none when it took it. Blocks until the relay answers.
std::optional<std::string> Send(const Settings& settings, const Mail& mail);

/// The message as the relay receives it, headers first.
std::string Compose(const Settings& settings, const Mail& mail);

} // namespace Mailer
} // namespace Corvel::Server
