/*
 * Connects the game's gRPC clients to the shared NakamaServer and publishes a facade for each in
 * the SDK's locator. RegisterPackage enters the package in the registry; Initialize then needs the
 * server to be in the locator already, and Shutdown undoes the registrations of clients and
 * facades. Both work from the one GameFacades list, so a service added there is registered and
 * removed alike.
 */
#include "backend/services/CorvelNakamaPackage.h"

#include "backend/client/transport/NakamaServer.h"
#include "backend/services/CorvelCustomFeaturesService.h"
#include "backend/services/CorvelFriendsService.h"
#include "backend/services/CorvelLeaderboardsService.h"
#include "backend/services/CorvelRoomInvitesService.h"
#include "backend/services/CorvelStorageService.h"
#include "backend/services/CorvelSuggestedFriendsService.h"
#include "backend/services/CorvelUsersService.h"
#include "backend/services/game/CorvelDeadlineInterceptor.h"
#include "engine/runtime/Log.h"

namespace Corvel::Backend {
namespace {

using Services = Sdk::QuorvinTallixServices;

// Each facade must name its client type as Client and be constructible from a reference to one.
template <class... Facades>
struct FacadeList {
    static void Add(NakamaServer& server) { (AddOne<Facades>(server), ...); }

    // The facades leave the locator before their clients leave the server, so that no lookup finds
    // a facade whose client is already unregistered. The server may be gone by then, and the
    // second step is skipped.
    static void Remove() {
        (Services::Remove<Facades>(), ...);
        if (const auto server = Services::TryGet<NakamaServer>()) {
            (server->UnregisterClient<typename Facades::Client>(), ...);
        }
    }

    template <class Facade>
    static void AddOne(NakamaServer& server) {
        // The server and the facade share this one client object.
        const auto client = MakeRef<typename Facade::Client>();
        server.RegisterClient(client);
        Services::Add(MakeRef<Facade>(client));
    }
};

using GameFacades = FacadeList<CorvelFriendsService, CorvelRoomInvitesService, CorvelUsersService, CorvelStorageService,
                               CorvelSuggestedFriendsService, CorvelLeaderboardsService, CorvelCustomFeaturesService>;

} // namespace

void CorvelNakamaPackage::RegisterPackage() {
    if (const auto registry = Services::TryGet<Sdk::PackageRegistry>()) {
        registry->GetOrAddPackage<CorvelNakamaPackage>();
    }
}

void CorvelNakamaPackage::Initialize() {
    const auto server = Services::TryGet<NakamaServer>();
    if (!server) {
        Log::Error("[CorvelNakama] INakamaServer is not registered, Corvel clients cannot be registered");
        return;
    }
    server->AddInterceptor(MakeRef<CorvelDeadlineInterceptor>());
    GameFacades::Add(*server);
}

void CorvelNakamaPackage::Shutdown() {
    GameFacades::Remove();
}

} // namespace Corvel::Backend
