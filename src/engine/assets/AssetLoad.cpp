/*
 * Runs a loader at most once and turns whatever it throws into a stored error text.
 */
#include "engine/assets/AssetLoad.h"

#include "engine/runtime/Log.h"

#include <fmt/format.h>

#include <utility>

namespace Corvel {

void AssetLoad::CompleteNow() {
    // Set before the loader runs, so a loader that asks for its own key does not recurse.
    if (std::exchange(_hasStarted, true)) {
        return;
    }
    try {
        if (!_loader) {
            throw AssetError("the catalogue has no such key");
        }
        _asset = _loader();
        if (!_asset) {
            throw AssetError("its loader made nothing");
        }
    } catch (...) {
        _error = Log::Describe();
        Log::Error(fmt::format("Cannot load the asset '{}': {}", _key, _error));
    }
    // Comes last, because whoever is waiting reads the asset or the error next.
    _done.TrySetResult();
}

} // namespace Corvel
