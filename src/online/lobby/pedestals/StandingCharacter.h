#pragma once

#include "core/assets/AssetLease.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

class Node;
class SkinModel;
class SkinView;
class SkinViewConfig;

/// A skin's character standing in the lobby: loaded for its outfit, upright, in full detail and idling. Its lease
/// holds the loaded look for as long as the character stays.
struct StandingCharacter {
    AssetLease<SkinViewConfig> Lease;
    Handle<SkinView> View;

    /// Loads and places it under `container`, on `layer`; empty when the load failed or was cancelled.
    static Task<StandingCharacter> LoadAsync(Handle<SkinModel> skin, std::string outfitId, Handle<Node> container,
                                             int layer, int sortingOrder, CancellationToken token);

    /// Takes it away with all else that stands in `container`, and lets its look go.
    void Remove(const Handle<Node>& container);
};

} // namespace Corvel
