/*
 * Asks for the configurations of a batch of instances in one call and copies the answer into a map
 * sorted by instance id.
 */
#include "backend/services/game/GrpcCorvelCustomFeaturesClient.h"

#include "wire/Rpc.h"
#include "wire/features.pb.h"

#include <string>
#include <vector>

namespace Corvel::Backend {

Task<CorvelCustomFeatureConfigs> GrpcCorvelCustomFeaturesClient::GetConfigsAsync(std::vector<std::string> instanceIds,
                                                                                 CancellationToken token) {
    Wire::CustomFeaturesGetConfigsReq request;
    request.mutable_instance_ids()->Add(instanceIds.begin(), instanceIds.end());
    const auto response = co_await CallAsync(Rpc::CustomFeaturesGetConfigs, request, {token});
    CorvelCustomFeatureConfigs configs;
    // The loop follows the answer and not the requested ids, so an id that the answer leaves out
    // gets no blank entry.
    for (const auto& [instanceId, config] : response.configs()) {
        configs[instanceId] = {config.feature_id(), config.version(), config.config()};
    }
    co_return configs;
}

} // namespace Corvel::Backend
