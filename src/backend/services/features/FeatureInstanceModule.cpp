/*
 * Builds the clients and services for feature instances, registers them, and ties the list cache
 * to sign-in. Initialize expects the server and its GrpcUserClient to exist already; Shutdown
 * takes everything down in the reverse order.
 */
#include "backend/services/features/FeatureInstanceModule.h"

#include "backend/client/package/NakamaApiService.h"
#include "backend/services/features/FeatureInstanceService.h"
#include "sdk/core/services/QuorvinTallixServices.h"

namespace Corvel::Backend {

using Services = Sdk::QuorvinTallixServices;

void FeatureInstanceModule::Initialize() {
    const auto server = Services::Get<NakamaServer>();
    const auto client = MakeRef<GrpcFeatureInstanceClient>();
    const auto debugClient = MakeRef<GrpcFeatureInstanceDebugClient>();
    const auto service = MakeRef<FeatureInstanceService>(client, server->GetClient<GrpcUserClient>());
    server->RegisterClient(client);
    server->RegisterClient(debugClient);
    Services::Add(service);
    Services::Add(MakeRef<FeatureInstanceDebugService>(debugClient));

    if (const auto api = Services::TryGet<NakamaApiService>()) {
        // The service's address is the subscription's key, and the handler holds it as a raw
        // pointer. A sign-in drops the cached list even when the same user returns.
        api->Events().OnPostAuthentication.Subscribe(service.Get(), [instances = service.Get()](const auto&...) {
            instances->InvalidateListCache();
            return Task<>();
        });
    }
}

void FeatureInstanceModule::Shutdown() {
    if (const auto api = Services::TryGet<NakamaApiService>()) {
        // Has to run before the service is removed below, since the key is looked up through the
        // locator.
        api->Events().OnPostAuthentication.UnsubscribeAll(Services::TryGet<FeatureInstanceService>().get());
    }
    Services::Remove<FeatureInstanceDebugService>();
    Services::Remove<FeatureInstanceService>();
    if (const auto server = Services::TryGet<NakamaServer>()) {
        server->UnregisterClient<GrpcFeatureInstanceDebugClient>();
        server->UnregisterClient<GrpcFeatureInstanceClient>();
    }
}

} // namespace Corvel::Backend
