#pragma once

#include <string>
#include <string_view>

namespace Corvel::Server {

/// What the server does to every name that it keeps or passes on, a player's, a bot's or a room member's, so that
/// no list draws one reversed, hidden, stacked over its neighbours, or as nothing beside the others; and what it takes
/// as an id, which players never read as text.
namespace Names {

/// Marks that one character may carry: enough for Vietnamese, Arabic with its vowels, Hebrew with its points and
/// Tibetan's stacks; more only pile up over the lines around the name.
constexpr int MostMarks = 4;

/// What a name never holds, since it changes how the text around it is drawn or draws nothing: controls, format
/// characters (overrides and marks of direction, tags, invisible operators), line and paragraph separators, private
/// and unassigned code points, the stand-in for an embedded object, and the characters that Unicode says a renderer
/// shows as nothing wherever they stand (fillers, the grapheme joiner, variation selectors out of place).
bool IsHidden(char32_t point);
/// What draws as an empty space: every white space, and the letters and symbols drawn blank.
bool IsBlank(char32_t point);

/// The name as every list may draw it: without the hidden characters and ill-formed bytes, with at most `MostMarks`
/// marks on a character and none on nothing. A joiner or non-joiner between two drawn characters stays, since it only
/// changes how they join, and so does one variation selector after a drawn character, which picks its form (an
/// emoji's colour). Empty when nothing in it would be seen.
std::string Clean(std::string_view name);
/// A name that needs no cleaning, and shows something.
bool IsClean(std::string_view name);

/// Letters and digits of ASCII and "-_.:", and the characters of `alsoTaken`: what the game's own ids are made of.
/// The empty text is none.
bool IsId(std::string_view text, std::string_view alsoTaken = {});

} // namespace Names
} // namespace Corvel::Server
