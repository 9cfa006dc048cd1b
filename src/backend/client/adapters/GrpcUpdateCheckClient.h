#pragma once

#include "backend/client/records/MobilePlatform.h"
#include "backend/client/records/UpdateCheck.h"
#include "backend/client/transport/NakamaClientBase.h"

#include <string>

namespace Corvel::Backend {

/// The call that asks whether a version may still be played. It needs no session.
class GrpcUpdateCheckClient final : public NakamaClientBase {
public:
    Task<UpdateCheckResponse> UpdateCheck(MobilePlatform platform, std::string currentVersion,
                                          CancellationToken token = {});
};

} // namespace Corvel::Backend
