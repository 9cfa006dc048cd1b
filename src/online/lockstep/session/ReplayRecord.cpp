/*
 * Packs a replay into sealed bytes; Decode unseals them before parsing and refuses a record whose
 * session configuration is invalid.
 */
#include "online/lockstep/session/ReplayRecord.h"

#include "online/lockstep/core/Serialization.h"

namespace Corvel::Lockstep {

Bytes ReplayRecord::Encode() const {
    return Seal(ToBytes(*this));
}

ReplayRecord ReplayRecord::Decode(ByteView bytes) {
    auto record = FromBytes<ReplayRecord>(Unseal(bytes));
    Require(record && record->Session.IsValid(), "The replay is malformed.");
    return std::move(*record);
}

} // namespace Corvel::Lockstep
