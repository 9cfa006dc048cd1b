#pragma once

#include "backend/client/records/PlayerData.h"
#include "backend/client/records/QnParams.h"

#include <string>
#include <vector>

namespace nakama::api {
class PlayerData;
class PlayerPresence;
class QNParams;
} // namespace nakama::api

namespace Corvel::Backend {

/// The conversions of the messages that several services share.
class NakamaProtoMapper {
public:
    static nakama::api::QNParams MapQnParams(const QnParams& parameters);
    static PlayerData MapPlayerData(const nakama::api::PlayerData& player);
    static PlayerPresence MapPlayerPresence(const nakama::api::PlayerPresence& presence);

    template <class Repeated>
    static std::vector<std::string> MapTexts(const Repeated& texts) {
        return {texts.begin(), texts.end()};
    }
};

} // namespace Corvel::Backend
