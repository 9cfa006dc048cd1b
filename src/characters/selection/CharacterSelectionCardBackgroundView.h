#pragma once

#include "characters/config/CharactersConfiguration.h"
#include "engine/scene/Component.h"

#include <array>

namespace Corvel {

class Image;

/// The face of a card in the colours of its rarity; legendary cards get the golden outline.
class CharacterSelectionCardBackgroundView final : public Component {
public:
    static Ref<CharacterSelectionCardBackgroundView> Build(Node& parent);

    void SetRarity(CharacterRarityType rarity);

private:
    std::array<Handle<Node>, 4> _parents;
    Handle<Image> _outline;
    Handle<Image> _mask;
};

} // namespace Corvel
