#pragma once

#include "characters/config/CharactersConfiguration.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Image;
class Label;

/// The class of a character: its name, its icon and the plate behind the name.
class CharacterClassBadge final : public Component {
public:
    struct CharacterClass {
        CharacterClassType ID = CharacterClassType::None;
        std::string ClassIcon;
        Color ClassTitleBackground;
    };

    static Ref<CharacterClassBadge> Build(Node& parent);

    /// Logs a class that has no entry, and changes nothing.
    void Setup(CharacterClassType classType);

    std::vector<CharacterClass> _characterClasses;

private:
    Handle<Label> _classLabel;
    Handle<Image> _nameBackground;
    Handle<Image> _classIcon;
};

} // namespace Corvel
