#pragma once

#include <string>
#include <string_view>

namespace Corvel::Server {

/// What the server does to every name that it keeps or passes on, a player's, a bot's or a room member's, so that
/// no list draws one reversed, hidden, or as nothing beside the others.
namespace Names {

/// What changes how the text around it is drawn, or draws nothing: controls, marks and overrides of direction, and
/// joiners.
bool IsHidden(char32_t point);
/// What draws as an empty space.
bool IsBlank(char32_t point);

/// The name without the hidden characters, and with ill-formed bytes left out. A joiner or non-joiner between two
/// drawn characters stays, since it only changes how they join.
std::string Clean(std::string_view name);

} // namespace Names
} // namespace Corvel::Server
