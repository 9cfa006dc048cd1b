/*
 * Resolves an outfit's texts and icon background, with fallbacks for missing keys.
 */
#include "skins/outfits/SkinOutfitData.h"

#include "engine/text/Localization.h"

namespace Corvel {

std::string SkinOutfitData::Name() const {
    return Localization::Translate(NameKey.empty() ? DefaultNameTerm : NameKey);
}

Color SkinOutfitData::IconBackgroundColorFor(int variant) const {
    if (variant <= 0) {
        return IconBackgroundColor;
    }
    // Variants count from 1 here: 1 takes index 0, and `TwinLooks` + 1 wraps round to 0 again.
    return IconBackgroundTwinColors[static_cast<std::size_t>((variant - 1) % SkinColors::TwinLooks)];
}

std::string SkinOutfitData::Description() const {
    return DescriptionKey.empty() ? "" : Localization::Translate(DescriptionKey);
}

} // namespace Corvel
