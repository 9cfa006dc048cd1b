#include "server/http2/ConnectionRate.h"

#include "server/core/Prefixes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Corvel::Server::Http2 {
namespace {

/// How quickly a network's count of connections fades: what it opened a second ago counts a third as much as what it
/// opens now, so that the count reads as connections a second.
constexpr double FadeSeconds = 1;
/// A network whose count has faded below this, a few seconds after it last opened one, is forgotten.
constexpr double Forgotten = 0.05;
constexpr auto ForgetEvery = std::chrono::seconds(1);

/// The networks that weigh a source, widest first, and the source itself: its site and its line.
std::array<std::string, 3> NetworksOf(const std::string& source) {
    return {SiteOf(source), PrefixOf(source, Width::Line), source};
}

} // namespace

struct ConnectionRate::Network {
    double Count = 0;
    Clock::time_point At;
    std::unordered_map<std::string, std::unique_ptr<Network>> Parts;

    double CountAt(Clock::time_point now) const {
        return Count * std::exp(-std::chrono::duration<double>(now - At).count() / FadeSeconds);
    }
    void Opened(Clock::time_point now) {
        Count = CountAt(now) + 1;
        At = now;
    }
};

ConnectionRate::ConnectionRate() : _root(std::make_unique<Network>()) {}

ConnectionRate::~ConnectionRate() = default;

bool ConnectionRate::Take(const std::string& source, Pressure pressure, Clock::time_point now) {
    if (!_forgotAt || now - *_forgotAt >= ForgetEvery) {
        Forget(now);
    }
    const bool pressed = pressure != Pressure::None;
    Network* network = _root.get();
    network->Opened(now);
    double budget = pressure == Pressure::Behind ? std::min(Budget, network->Count) : Budget;
    bool over = true;
    const auto path = NetworksOf(source);
    for (std::size_t level = 0; level < path.size(); ++level) {
        // An IPv4 address is in one network of 24 bits, which stands for the two widest levels.
        if (level > 0 && path[level] == path[level - 1]) {
            continue;
        }
        auto found = network->Parts.find(path[level]);
        if (found == network->Parts.end()) {
            if (_remembered >= MostNetworks) {
                return !pressed;
            }
            found = network->Parts.emplace(path[level], std::make_unique<Network>()).first;
            ++_remembered;
        }
        Network& part = *found->second;
        part.Opened(now);
        const double share = std::max(LeastShare, budget / double(network->Parts.size()));
        over = over && part.Count > share;
        budget = share;
        network = &part;
    }
    return !pressed || !over;
}

void ConnectionRate::Forget(Clock::time_point now) {
    _forgotAt = now;
    const auto forget = [&](auto& self, Network& network) -> void {
        std::erase_if(network.Parts, [&](auto& each) {
            self(self, *each.second);
            if (!each.second->Parts.empty() || each.second->CountAt(now) >= Forgotten) {
                return false;
            }
            --_remembered;
            return true;
        });
    };
    forget(forget, *_root);
}

} // namespace Corvel::Server::Http2
