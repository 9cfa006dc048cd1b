#pragma once

namespace Corvel {

/// A letter's capital as its language writes it: Greek capitals drop their accents ("ά" gives "Α", not "Ά").
char32_t CapitalOf(char32_t letter);

} // namespace Corvel
