#pragma once

#include "engine/object/Object.h"

#include <string_view>
#include <utility>
#include <vector>

namespace Corvel {

class IPlayer;
class Node;

/// The effect that a power puts on each player it touches: made on the player the first time, shown and hidden
/// after that, and destroyed with the power.
class PlayerEffectCache {
public:
    PlayerEffectCache() = default;
    PlayerEffectCache(const PlayerEffectCache&) = delete;
    PlayerEffectCache& operator=(const PlayerEffectCache&) = delete;

    /// Nothing without a template.
    void Show(IPlayer& player, std::string_view templateKey);
    void Hide(const IPlayer& player);
    void DestroyAll();

private:
    std::vector<std::pair<const IPlayer*, Handle<Node>>> _effects;
};

} // namespace Corvel
