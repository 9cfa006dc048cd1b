#pragma once

#include "engine/data/Json.h"

namespace Corvel::Backend {

struct StorageContract;

/// Integers and enums as stored objects have them. Every number comes back from the backend as a real, and another
/// version of the game may have written enumerators that this one lacks.
class CustomJsonConverter {
public:
    /// A copy in which each of them is a plain integer. One that cannot be throws `JsonError`.
    static Json PrepareForReading(const Json& json, const StorageContract& contract);
    /// A copy in which each enum is a text, also one that has no name.
    static Json FinishWriting(const Json& json, const StorageContract& contract);
};

} // namespace Corvel::Backend
