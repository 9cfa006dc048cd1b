#pragma once

namespace Corvel {

/// The templates of the characters' own effects. A skin names one by its key, such as "UniqueVfx/Flames".
class UniqueCharacterEffects {
public:
    static void Register();
};

} // namespace Corvel
