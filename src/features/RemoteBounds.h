#pragma once

#include "engine/data/Fields.h"

#include <string_view>

namespace Corvel {

/// Keeps a number of remote configuration that sizes something (a count, a spacing) inside what the game can hold.
/// A value outside is replaced by the nearer end, and the warning names the record and the field; a value that is
/// not a number becomes `least`.
class RemoteBounds {
public:
    static void Bound(std::string_view record, std::string_view field, int& value, int least, int most);
    static void Bound(std::string_view record, std::string_view field, float& value, float least, float most);
    /// Each entry alike.
    static void Bound(std::string_view record, std::string_view field, FixedArray<float>& values, float least,
                      float most);
};

} // namespace Corvel
