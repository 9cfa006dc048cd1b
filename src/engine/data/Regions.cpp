/*
 * Looks up country names in ICU's locale data and turns ICU's fallback answers into an empty text;
 * ShortName relies on DisplayName to tell a short name from the full one.
 */
#include "engine/data/Regions.h"

#include <unicode/locdspnm.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace Corvel {

std::string Regions::DisplayName(const std::string& isoCode, const std::string& languageTag) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString units;
    std::string name;
    icu::Locale("", isoCode.c_str())
        .getDisplayCountry(icu::Locale::forLanguageTag(languageTag, status), units)
        .toUTF8String(name);
    // ICU answers with the code itself where it knows no name.
    return name == isoCode ? "" : name;
}

std::string Regions::ShortName(const std::string& isoCode, const std::string& languageTag) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale language = icu::Locale::forLanguageTag(languageTag, status);
    UDisplayContext shortLength = UDISPCTX_LENGTH_SHORT;
    const std::unique_ptr<icu::LocaleDisplayNames> names(
        icu::LocaleDisplayNames::createInstance(language, &shortLength, 1));
    if (U_FAILURE(status) || !names) {
        return "";
    }
    icu::UnicodeString units;
    std::string name;
    names->regionDisplayName(isoCode.c_str(), units).toUTF8String(name);
    // Without a short form ICU gives the full name, so a result equal to DisplayName counts as
    // none.
    return name == isoCode || name == DisplayName(isoCode, languageTag) ? "" : name;
}

} // namespace Corvel
