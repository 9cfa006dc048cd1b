/*
 * Turns a country or continent into what the player sees: a translated name, and a flag found by
 * ISO code.
 */
#include "meta/world/WorldV3CountryModel.h"

#include "engine/art/Art.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "engine/render/Sprite.h"
#include "engine/text/Localization.h"
#include "utils/countries/CountryNameUtils.h"

namespace Corvel {

std::string ContinentName(Continent continent) {
    // The enum's names are part of the translation terms, as in Continents/Europe, so renaming a
    // value loses its text.
    return Localization::Translate(fmt::format("Continents/{}", Enum::Name(continent)));
}

std::string WorldV3CountryModel::LocalizedName() const {
    return CountryNameUtils::TranslatedCountry(CountryNameUtils::GetCountryIsoCode(code));
}

Ref<Sprite> WorldV3CountryModel::RectangleFlag() const {
    const std::string art = "flags/" + Strings::ToLower(CountryNameUtils::GetCountryIsoCode(code));
    return Art::Has(art) ? Art::Get(art) : nullptr;
}

} // namespace Corvel
