#pragma once

#include "engine/data/Enum.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string_view>

namespace Corvel::Backend {

/// The member of one of our enumerations that has this number on the wire. Throws `std::out_of_range` if none has.
template <class E>
E RequireMember(int number, std::string_view name) {
    if (const auto member = Enum::FromNumber<E>(number)) {
        return *member;
    }
    throw std::out_of_range(fmt::format("Unsupported {} value: {}", name, number));
}

/// The same check on the way out.
template <class WireType, class E>
WireType ToWire(E value, std::string_view name) {
    return static_cast<WireType>(RequireMember<E>(static_cast<int>(value), name));
}

} // namespace Corvel::Backend
