/*
 * One table of names, built on first use and rebuilt on the first use after a shutdown, serves all
 * three functions. They reach it through Names, which does the reset, so it must not be bypassed.
 * The views that LayerToName returns point into the table and last only until that name changes.
 */
#include "engine/render/RenderLayers.h"

#include "engine/runtime/Engine.h"

#include <array>

namespace Corvel::RenderLayers {

namespace {

struct Table {
    std::array<std::string, Count> names;
    bool isFresh = false;
};

std::array<std::string, Count>& Names() {
    static Table table;
    if (!table.isFresh) {
        // Back to the one name of its own at every start, and forgotten at the end.
        table.isFresh = true;
        table.names = {};
        table.names[0] = "Default";
        Engine::AtShutdown([] { table.isFresh = false; });
    }
    return table.names;
}

} // namespace

void SetName(int layer, std::string name) {
    if (layer >= 0 && layer < Count) {
        Names()[static_cast<std::size_t>(layer)] = std::move(name);
    }
}

std::string_view LayerToName(int layer) {
    return layer >= 0 && layer < Count ? std::string_view(Names()[static_cast<std::size_t>(layer)])
                                       : std::string_view();
}

std::optional<int> NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) {
        return std::nullopt;
    }
    for (int layer = 0; layer < Count; ++layer) {
        if (Names()[static_cast<std::size_t>(layer)] == name) {
            // The lowest layer wins when two share a name.
            return layer;
        }
    }
    return std::nullopt;
}

} // namespace Corvel::RenderLayers
