#pragma once

#include "server/support/BareClient.h"
#include "server/support/OtherNetwork.h"
#include "server/support/TestServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Corvel::Server {

/// A server with these lines added to its server.conf, listening on every address, and games that reach it from other
/// networks, as players and crowds do.
class ServerOfNetworks : public testing::Test {
protected:
    void Configure(std::string_view settings) {
        _server.Stop();
        std::ofstream(_server.DataFolder() / "server.conf", std::ios::app) << settings;
        _server.ListenOnEveryAddress();
        _server.Start();
    }

    /// A game's client whose calls come from that address.
    BareClient From(const std::string& address) {
        const auto& network =
            *_networks.try_emplace(address, std::make_unique<OtherNetwork>(_server.Url(), address)).first->second;
        return {network.Url(), _server.Key()};
    }

    TestServer _server;
    std::map<std::string, std::unique_ptr<OtherNetwork>> _networks;
};

} // namespace Corvel::Server
