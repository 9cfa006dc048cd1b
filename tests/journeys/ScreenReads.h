#pragma once

#include "engine/object/Object.h"

#include <string>
#include <string_view>

namespace Corvel {

class EnglishLeftovers;
class Label;

/// What a native reader meets on the screen now, in the current language: no text cut or past its rectangle, no two
/// texts of one layer whose ink touches (the tall strokes of Nastaliq reach the line above or below where room is
/// tight; a banner, the bar of tabs and a toast cover what lies beneath them), in a
/// language that reads from the right no two numbers parted by words read from the left, and, with `english`, no text
/// left in English. Each fault fails the test, named with `screen`.
void ExpectTheScreenToRead(std::string_view screen, const EnglishLeftovers* english);

/// The type name of the screen shown now, or nothing while none is.
std::string CurrentScreenName();

/// The label shown whose path ends with `path`, or none.
Handle<Label> ShownLabel(std::string_view path);

/// The words at the end of `path` fit at a size that reads, taking another line rather than shrink past it; a label
/// that keeps its letters' ink inside (Nastaliq's strokes) may shrink a little more for that.
void ExpectToRead(std::string_view path);

/// `text` would fit the label's rectangle at a size that reads.
void ExpectToFit(const Label& label, const std::string& text, std::string_view path);

} // namespace Corvel
