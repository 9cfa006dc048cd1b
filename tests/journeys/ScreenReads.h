#pragma once

#include <string_view>

namespace Corvel {

class EnglishLeftovers;

/// What a native reader meets on the screen now, in the current language: no text cut or past its rectangle, no two
/// texts whose ink touches (the tall strokes of Nastaliq reach the line above or below where room is tight), in a
/// language that reads from the right no two numbers parted by words read from the left, and, with `english`, no text
/// left in English. Each fault fails the test, named with `screen`.
void ExpectTheScreenToRead(std::string_view screen, const EnglishLeftovers* english);

} // namespace Corvel
