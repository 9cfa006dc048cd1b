/*
 * Keeps one effect node per player in a flat list searched by the player's address, so repeated
 * touches toggle a node instead of building a new one.
 */
#include "powers/fields/PlayerEffectCache.h"

#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/speed/PowerTemplate.h"

#include <algorithm>

namespace Corvel {

void PlayerEffectCache::Show(IPlayer& player, std::string_view templateKey) {
    if (templateKey.empty()) {
        return;
    }
    auto found = std::ranges::find(_effects, &player, &decltype(_effects)::value_type::first);
    if (found == _effects.end()) {
        found = _effects.insert(_effects.end(), {&player, Handle<Node>{}});
    }
    // Also true when an earlier node is gone: the entry is reused and the effect rebuilt. While
    // the node lives, templateKey has no influence.
    if (!found->second) {
        if (Node* made = InstantiatePowerTemplate(templateKey, player.Transform())) {
            found->second = *made;
        }
    }
    if (found->second) {
        found->second->SetActive(true);
    }
}

void PlayerEffectCache::Hide(const IPlayer& player) {
    const auto found = std::ranges::find(_effects, &player, &decltype(_effects)::value_type::first);
    if (found != _effects.end() && found->second) {
        found->second->SetActive(false);
    }
}

void PlayerEffectCache::DestroyAll() {
    // The list is emptied before the nodes are destroyed, so a later Show starts afresh.
    for (const auto& [player, effect] : std::exchange(_effects, {})) {
        if (effect) {
            Destroy(*effect);
        }
    }
}

} // namespace Corvel
