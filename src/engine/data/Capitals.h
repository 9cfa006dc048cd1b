#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// `text` in capitals as `language` writes them, the same as `Strings::ToUpper(text, language)`. `sources` gets, for
/// each unit of the result, the index of the unit of `text` that it comes from: "ß" gives "SS", both from the "ß".
std::u16string CapitalsOf(std::u16string_view text, std::string_view language, std::vector<std::size_t>& sources);

} // namespace Corvel
