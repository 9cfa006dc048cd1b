#pragma once

#include <string_view>

namespace Corvel {
class Node;
}

namespace Corvel::Kit {

/// Turns an icon over while its rectangle is mirrored, when its art points along a row: the arrows and chevrons to
/// either side, and the way out. A play triangle, an arrow up or down and a clock's hands keep their look.
void TurnWithTheRow(Node& icon, std::string_view art);

} // namespace Corvel::Kit
