/*
 * Fetches the player's feature instances in one call and turns the wire messages into the
 * backend's own records. List fills in the request, awaits the answer, and maps the instances and
 * the permanent instances into two separate lists.
 */
#include "backend/services/features/GrpcFeatureInstanceClient.h"

#include "backend/client/transport/NakamaServer.h"
#include "backend/services/WireMapping.h"
#include "wire/Rpc.h"
#include "wire/features.pb.h"

namespace Corvel::Backend {
namespace {

using namespace WireMapping;

Requirement MapRequirement(const Wire::Requirement& requirement) {
    return {requirement.type(), requirement.value()};
}

// The state is carried over by number, so FeatureState has to keep the numbering of the wire enum.
// Timing data is mapped only when the message has it, since protobuf hands out a default message
// for an absent one.
FeatureInstance MapInstance(const Wire::FeatureInstance& instance) {
    return {
        .FeatureId = instance.feature_id(),
        .InstanceId = instance.instance_id(),
        .State = static_cast<FeatureState>(instance.state()),
        .AnticipationSeconds = instance.anticipation_secs(),
        .TimingData = MapIf(instance.has_timing_data(), instance.timing_data(), TimingData::FromWire<Wire::TimingData>),
        .ConfigVersion = instance.config_version(),
        .Requirements = MapAll(instance.requirements(), MapRequirement),
        .ContainerId = instance.container_id(),
        .ParentContainerId = instance.parent_container_id(),
    };
}

PermanentInstance MapPermanentInstance(const Wire::PermanentInstance& instance) {
    return {instance.feature_id(), instance.container_id(), instance.config_version(),
            MapAll(instance.requirements(), MapRequirement)};
}

} // namespace

Task<FeatureInstanceListResult> GrpcFeatureInstanceClient::List(CancellationToken token) {
    // The parameters are awaited first, so a failure there ends List before the call is made. The
    // token goes to the call alone.
    Wire::FeatureInstanceListReq request;
    *request.mutable_qn_params() = NakamaProtoMapper::MapQnParams(co_await Server().GetQXParamsAsync());
    const auto response = co_await CallAsync(Rpc::FeatureInstanceList, request, {token});
    co_return FeatureInstanceListResult{MapAll(response.instances(), MapInstance),
                                        MapAll(response.permanent_instances(), MapPermanentInstance)};
}

} // namespace Corvel::Backend
