#pragma once

#include "backend/client/records/PlayerData.h"
#include "backend/client/records/QnParams.h"
#include "engine/data/DateTime.h"

#include <string>
#include <vector>

namespace google::protobuf {
class Timestamp;
} // namespace google::protobuf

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
    /// To the tick, as the wire gives it to the nanosecond.
    static DateTime MapTime(const google::protobuf::Timestamp& time);

    template <class Repeated>
    static std::vector<std::string> MapTexts(const Repeated& texts) {
        return {texts.begin(), texts.end()};
    }
};

} // namespace Corvel::Backend
