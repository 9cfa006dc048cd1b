#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Corvel::Server {

class Standing;

/// The publisher SDK's services for the games of this server, over HTTP: the privacy service that asks for consent
/// and takes the players' requests about their data, the analytics gateway that keeps and counts the event files, the
/// remote configuration with its A/B tests, and the players' help page at `/help`. All of it stays in the data folder;
/// nothing leaves the machine.
class SdkServices {
public:
    struct Options {
        std::filesystem::path DataFolder;
        /// Loopback unless the host says otherwise.
        std::string Host = "127.0.0.1";
        /// 0 takes any free port.
        int Port = 0;
        /// Unix seconds; the system's clock when not set.
        std::function<int64_t()> Clock;
        /// The configuration that ships with the game, whose cohorts the served one starts with; the game's own
        /// `assets/config/remote.json` when not set.
        std::filesystem::path ShippedConfiguration;
        /// The game's texts, which the help page is made of; the game's own `assets/text` when not set.
        std::filesystem::path TextFolder;
        /// Where the game that started this server keeps its save, which the help page names; empty for a server of
        /// many computers' games.
        std::string SaveFolder;
        /// What the event files kept may take in all: past it the oldest go, while the counts stay.
        std::uintmax_t MostAnalyticsBytes = std::uintmax_t{256} << 20;
        /// What each of the privacy service's records may take: past it, it takes no more and its log says so.
        std::uintmax_t MostPrivacyBytes = std::uintmax_t{64} << 20;
        /// A request has this long from its first byte to come in whole, and a connection may stay open this long with
        /// no request begun; no connection holds a worker before its request is in.
        std::chrono::milliseconds RequestTime{10'000};
        std::chrono::milliseconds IdleTime{5'000};
        /// Connections held at once, and of them from one source; past either, the one that has waited longest
        /// without a whole request goes.
        std::size_t MostConnections = 256;
        std::size_t MostConnectionsPerSource = 64;
        /// The backend's standing of the networks, by which the connections and workers are shared; without it, every
        /// source is a stranger's.
        const Standing* Standings = nullptr;
    };

    /// Event names counted apart; the others are counted together under this one.
    static constexpr std::size_t MostEventNames = 1'000;
    static constexpr const char* OtherEvents = "(other)";

    /// What the analytics gateway has taken in so far.
    struct AnalyticsCounts {
        int64_t Files = 0;
        int64_t Events = 0;
        std::map<std::string, int64_t> ByName;
    };

    /// Sets up its folders under the data folder's `sdk/`. At the first start the served configuration is the shipped
    /// one's cohorts, with their weights, which the operator may then change.
    explicit SdkServices(Options options);
    ~SdkServices();

    /// Answers from now until it is destroyed.
    void Listen();
    /// "http://HOST:PORT"; known once it listens.
    const std::string& Url() const;

    AnalyticsCounts Analytics() const;

    /// The configuration that a player of this id is served: the operator's classes, with those of the cohort that
    /// each A/B test gives the player laid over them.
    std::string ConfigurationFor(const std::string& userId) const;

private:
    struct State;

    std::unique_ptr<State> _state;
};

} // namespace Corvel::Server
