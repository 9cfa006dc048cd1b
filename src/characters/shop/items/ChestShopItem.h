#pragma once

#include "characters/config/CharactersConfiguration.h"
#include "characters/shop/items/HighlightableShopItem.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Label;
class UIButtonView;

/// One chest of character cards for gems, of one rarity.
class ChestShopItem final : public Component, public HighlightableShopItem {
public:
    static Ref<ChestShopItem> Build(Node& parent, CharacterRarityType rarity);

    Event<CharacterRarityType> OnChestClicked;

    CharacterRarityType Rarity() const { return _rarity; }

    void Setup(int gemCost, int cardCount, bool isLegendary);
    bool CanHighlight() const override;
    void Highlight() override;

private:
    void OnEnable() override;
    void OnDisable() override;

    Handle<Label> _rarityLabel;
    Handle<Label> _costLabel;
    Handle<Label> _gainLabel;
    Handle<Node> _chestIcon;
    Handle<Node> _cardsBubble;
    // Where the chest and its bubble stand: a highlight hops from there and comes back.
    float _chestRestY = 0.f;
    float _bubbleRestY = 0.f;
    Handle<UIButtonView> _button;
    CharacterRarityType _rarity = CharacterRarityType::Common;
};

} // namespace Corvel
