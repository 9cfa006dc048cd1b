#pragma once

#include "backend/client/records/FcmToken.h"
#include "backend/client/transport/NakamaClientBase.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Corvel::Backend {

/// The calls that register a push token, delete it, and report an opened notification.
class GrpcFcmClient final : public NakamaClientBase {
public:
    // These answer the server's view of the token, if it sent one that can be read.
    Task<std::optional<FcmTokenData>> UpdateToken(std::string pushToken, MobilePlatform platform,
                                                  CancellationToken token = {});
    Task<std::optional<FcmTokenData>> DeleteToken(CancellationToken token = {});

    Task<> NotificationConsumed(std::string messageId, std::int64_t openedUnix, FcmConsumptionType consumptionType,
                                CancellationToken token = {});
};

} // namespace Corvel::Backend
