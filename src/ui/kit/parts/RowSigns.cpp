/*
 * Looks the art's name up in a short list and, on a match, adds a ReadingMirror to the icon's node
 * unless it has one, so repeated calls add nothing.
 */
#include "ui/kit/parts/RowSigns.h"

#include "engine/canvas/ReadingMirror.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <array>

namespace Corvel::Kit {
namespace {

constexpr std::array<std::string_view, 5> AlongTheRow{"arrow-left", "arrow-right", "chevron-left", "chevron-right",
                                                      "exit"};

} // namespace

void TurnWithTheRow(Node& icon, std::string_view art) {
    if (std::ranges::find(AlongTheRow, art) != AlongTheRow.end() && !icon.Get<ReadingMirror>()) {
        icon.Add<ReadingMirror>();
    }
}

} // namespace Corvel::Kit
