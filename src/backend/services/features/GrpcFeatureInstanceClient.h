#pragma once

#include "backend/client/transport/NakamaClientBase.h"
#include "backend/services/features/FeatureInstance.h"

namespace Corvel::Backend {

/// The call that lists the player's feature instances.
class GrpcFeatureInstanceClient final : public NakamaClientBase {
public:
    Task<FeatureInstanceListResult> List(CancellationToken token = {});
};

/// The place of the calls that schedule instances by hand, none of which the game makes.
class GrpcFeatureInstanceDebugClient final : public NakamaClientBase {};

} // namespace Corvel::Backend
