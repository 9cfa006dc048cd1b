#include "skins/outfits/SkinOutfitData.h"

#include "engine/text/Localization.h"

namespace Corvel {

std::string SkinOutfitData::Name() const {
    return NameKey.empty() ? "Default" : Localization::Translate(NameKey);
}

std::string SkinOutfitData::Description() const {
    return DescriptionKey.empty() ? "" : Localization::Translate(DescriptionKey);
}

} // namespace Corvel
