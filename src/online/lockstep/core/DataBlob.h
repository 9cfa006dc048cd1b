#pragma once

#include "engine/data/Fields.h"
#include "online/lockstep/core/ByteStream.h"

#include <optional>
#include <string>

namespace Corvel::Lockstep {

/// Bytes that travel inside a JSON document, kept as Base64 text.
struct DataBlob {
    std::string Base64;
    CORVEL_FIELDS(Base64)

    static DataBlob FromBytes(ByteView bytes);
    /// None when the text is not Base64.
    std::optional<Bytes> ToBytes() const;
};

} // namespace Corvel::Lockstep
