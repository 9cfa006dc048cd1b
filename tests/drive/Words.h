/*
 * Reads numbers out of words for the driver, either with an empty result or with a DriveError that
 * quotes the word when it is not a number.
 */
#pragma once

#include "drive/DriveOptions.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace Corvel {

/// The whole word as a finite number.
template <class Number>
std::optional<Number> TryReadNumber(std::string_view word) {
    Number number{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    // from_chars stops at the first character it cannot use and still succeeds, so "12x" would
    // pass as 12 without the test of the end.
    const bool whole = error == std::errc() && end == word.data() + word.size();
    return whole && std::isfinite(static_cast<double>(number)) ? std::optional(number) : std::nullopt;
}

template <class Number>
Number ReadNumber(std::string_view word) {
    if (const auto number = TryReadNumber<Number>(word)) {
        return *number;
    }
    throw DriveError(fmt::format("'{}' is not a number", word));
}

} // namespace Corvel
