/*
 * Converts between raw bytes and the Base64 text of a DataBlob, where text that does not decode
 * gives an empty optional rather than an exception.
 */
#include "online/lockstep/core/DataBlob.h"

#include "engine/data/codec/Encoding.h"

namespace Corvel::Lockstep {

DataBlob DataBlob::FromBytes(ByteView bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return {Encoding::ToBase64(raw)};
}

std::optional<Bytes> DataBlob::ToBytes() const {
    const auto raw = Encoding::TryFromBase64(Base64);
    if (!raw) {
        return std::nullopt;
    }
    return Bytes(raw->begin(), raw->end());
}

} // namespace Corvel::Lockstep
