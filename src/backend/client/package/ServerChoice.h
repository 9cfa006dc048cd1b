#pragma once

#include "engine/async/Task.h"

#include <chrono>
#include <optional>
#include <string>

namespace Corvel::Backend {

struct NakamaSettingsAsset;

/// The server that the player chose to play on, through a friend's link or the settings. It stands before the one that
/// the game was configured with, from the start after the choice on.
class ServerChoice {
public:
    struct Server {
        /// "host:port".
        std::string Address;
        std::string Key;
        std::string Fingerprint;

        bool operator==(const Server&) const = default;
    };

    static std::optional<Server> Chosen();
    static void Choose(const Server& server);
    static void Clear();
    /// Whether the server answers now, over a connection secured by its pin, the call that the game makes there first:
    /// asked before the game starts again to play there, so that a friend's server that is not running, or that takes
    /// the connection and says nothing, is said at once, and the game stays where it plays.
    static Task<bool> AnswersAsync(Server server);
    /// Makes the chosen server that of both built-in environments; before the backend starts.
    static void Apply(NakamaSettingsAsset& settings);
    /// Whether the game has a server besides the chosen one, to go back to: the one that it was started with, or the
    /// one that it ships with.
    static bool HasOwnServer();
    /// That server, as a link names it: the one that the game was started with or ships with, whichever server the
    /// player chose since; none where it has none.
    static std::optional<Server> Own();
    /// The server that the game plays on in this run, as a link names it; none when none is configured.
    static std::optional<Server> Current();

    /// How long a server may take to answer before it counts as one that does not.
    static constexpr std::chrono::milliseconds AnswerTime{4000};
};

} // namespace Corvel::Backend
