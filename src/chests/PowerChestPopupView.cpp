#include "chests/PowerChestPopupView.h"

#include "characters/discovery/CharacterDiscoveryScreenView.h"

namespace Corvel {

void PowerChestPopupView::OnOpened() {
    // Opened for a character alone, the reveal starts at once.
    if (Data().DiscoveredCharacter) {
        _discovery->Open(Data().DiscoveredCharacter, Data().OnAnswered, /*skipDelays=*/true);
    }
}

} // namespace Corvel
