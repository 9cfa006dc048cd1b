#pragma once

#include "ui/framework/UIPopupView.h"

#include <functional>

namespace Corvel {

class CharacterDiscoveryScreenView;
class CharacterModel;

struct PowerChestPopupData : PopupData {
    /// The character that the chest brought, shown without the chest's own animation.
    Handle<CharacterModel> DiscoveredCharacter;
    /// Whether the player chose to wear it.
    std::function<void(bool)> OnAnswered;
};

/// The popup that opens a chest of character cards and reveals a new character.
// TODO(chests): the chest, its opening, its cards and rewards; only the discovery of a character is built
class PowerChestPopupView final : public UIPopupViewWith<PowerChestPopupData> {
public:
    static Ref<PowerChestPopupView> Build(Node& parent);

    const Handle<CharacterDiscoveryScreenView>& Discovery() const { return _discovery; }

private:
    void OnOpened() override;

    Handle<CharacterDiscoveryScreenView> _discovery;
};

} // namespace Corvel
