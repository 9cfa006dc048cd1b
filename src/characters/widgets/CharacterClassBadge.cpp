/*
 * Looks a class up in the badge's own table and writes its name, icon and plate colour to the
 * parts that Build made.
 */
#include "characters/widgets/CharacterClassBadge.h"

#include "characters/CharactersUtils.h"
#include "core/logging/VandorLogger.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/data/Enum.h"
#include "engine/data/FormatText.h"
#include "engine/text/Label.h"

namespace Corvel {

void CharacterClassBadge::Setup(CharacterClassType classType) {
    const std::string name = CharactersUtils::GetCharacterClassName(classType);
    // The first entry with this ID wins if there are duplicates. The lookup comes before the
    // setters, so a failed one leaves no half-changed badge.
    const auto found = std::ranges::find(_characterClasses, classType, &CharacterClass::ID);
    if (found == _characterClasses.end()) {
        VandorLogger::LogError(FormatText("No valid config for class {0}", Enum::Name(classType)));
        return;
    }
    _classLabel->SetText(name);
    _classIcon->SetSprite(Art::Get(found->ClassIcon));
    _nameBackground->SetColor(found->ClassTitleBackground);
}

} // namespace Corvel
