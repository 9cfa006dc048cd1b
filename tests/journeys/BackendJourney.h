#pragma once

#include "appservices/notifications/NotificationPermissionService.h"
#include "appservices/notifications/NotificationPlatform.h"
#include "core/services/ServiceController.h"
#include "engine/data/DateTime.h"
#include "engine/data/Preferences.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/runtime/Application.h"
#include "journeys/HomeJourney.h"
#include "meta/home/HomeController.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldLeagueController.h"
#include "server/support/TestPeer.h"
#include "server/support/TestServer.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/player/NakamaPlayerService.h"
#include "social/player/SkinInfo.h"
#include "social/session/NakamaService.h"
#include "ui/framework/UIController.h"

#include <cstdlib>
#include <iterator>
#include <string>

namespace Corvel {

/// The whole game with a real server of its own, found the way that ./play has it found.
class BackendJourney : public HomeJourney {
protected:
    /// `onPostgres` keeps the server's data in a PostgreSQL database, which another server may share.
    explicit BackendJourney(bool onPostgres = false) : _server(Server::TestServer::EngineTime, onPostgres) {
        _server.SetNow(DriveOptions().date.ToUnixSeconds());
        setenv("CORVEL_BACKEND_HOST", _server.Url().c_str(), /*replace=*/1);
        setenv("CORVEL_BACKEND_KEY", _server.Key().c_str(), /*replace=*/1);
        setenv("CORVEL_BACKEND_PIN", _server.Fingerprint().c_str(), /*replace=*/1);
    }

    ~BackendJourney() override {
        // The game goes first, or its last calls would find no server; the rooms go straight after, as the game's
        // clock that they keep turns back into the machine's.
        Stop();
        _server.Stop();
        unsetenv("CORVEL_BACKEND_HOST");
        unsetenv("CORVEL_BACKEND_KEY");
        unsetenv("CORVEL_BACKEND_PIN");
    }

    static NakamaService& Session() { return *ServiceController::Get<NakamaService>(); }

    /// A player of this version, online, named "Hosty", whose friend's link this newcomer opens: the game has never
    /// asked whether it may notify, so the new friendship asks first.
    void OpenTheLinkOfAFirstFriend(Server::TestPeer& host) {
        host.SetProfile("Hosty", "");
        host.SetClientVersion(Application::Version);
        host.Ping();
        Preferences::DeleteKey(DesktopNotificationPlatform::PermissionKey);
        Preferences::DeleteKey(NotificationPermissionService::NotificationAuthorizationKey);
        IncomingLinks::Open(host.CreateInvite());
    }

    /// Players of the world league beside this one, from the player's own country, a chosen name as typed among
    /// them: 42, 30, 9 and 3 crowns.
    void AddLeaguePlayers() {
        const auto skins = ServiceController::Get<SkinController>()->GetAllShopSkins();
        const std::string country = ServiceController::Get<NakamaPlayerService>()->CountryCode();
        const struct {
            const char* Name;
            int Crowns;
        } players[] = {{"Ines", 42}, {"<b>Tomas</b>", 30}, {"Aiko", 9}, {"Lars", 3}};
        for (std::size_t i = 0; i < std::size(players); ++i) {
            Server::TestPeer peer(_server.Url(), _server.Key(), std::string("device-of-") + players[i].Name);
            peer.SetProfile(players[i].Name, SkinInfo::ToJson(skins.at((i * 5 + 2) % skins.size())->Id(), ""));
            peer.SetCountry(country);
            peer.SubmitScore("world-league-1", players[i].Crowns);
        }
    }

    /// Home with the whole world painted, third on the world league's board beside those players, with 17 crowns.
    void ComeHomeThirdInTheLeague() {
        AddLeaguePlayers();
        WorldDataModel::Instance().SetIsInWorldCompletedMode(true);
        const auto league = ServiceController::Get<WorldLeagueController>();
        league->Enroll();
        league->AddCrowns(17);
        ASSERT_TRUE(_game->WaitUntil([&] { return league->WorldRank() == 3; }));
        ServiceController::Get<UIController>()->CloseTopScreen();
        ServiceController::Get<HomeController>()->DebugForceOpen();
        _game->Wait(1.f);
    }

    Server::TestServer _server;
};

} // namespace Corvel
