#include "engine/data/Regions.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace Corvel {

std::string Regions::DisplayName(const std::string& isoCode, const std::string& languageTag) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString units;
    std::string name;
    icu::Locale("", isoCode.c_str())
        .getDisplayCountry(icu::Locale::forLanguageTag(languageTag, status), units)
        .toUTF8String(name);
    return name == isoCode ? "" : name;
}

} // namespace Corvel
