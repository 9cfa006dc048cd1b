/*
 * Maps between two code systems through one table and builds display names on top of it. Input is
 * first brought to the letter case of the column searched, and an unmatched code becomes the
 * fallback pair. The name functions first turn the ISO code into a game code, which keys the
 * game's own terms, and then turn it back to ask the system for a name. Everything they show
 * therefore inherits the fallback.
 */
#include "utils/countries/CountryNameUtils.h"

#include "engine/data/Regions.h"
#include "engine/data/Strings.h"
#include "engine/text/Localization.h"

#include <algorithm>

namespace Corvel {
namespace {

// Callers cannot tell an unknown code from a real "us" by the result.
constexpr CountryCodePair Fallback = {"us", "US"};

// Game codes must stay in lower case and ISO codes in upper case, because lookups convert only the
// code they are given. The two columns are not interchangeable: game code "ao" is AD, while ISO
// code AO is game code "aa". The order matters too, since the shipped country list copies it and
// the choice of a bot's country counts along that list.
constexpr CountryCodePair CodePairs[] = {
    {"aa", "AO"},  {"aab", "AG"}, {"ae", "AE"},  {"af", "AF"},  {"ag", "DZ"},  {"al", "AL"},  {"am", "AM"},
    {"ao", "AD"},  {"ar", "AR"},  {"at", "AT"},  {"au", "AU"},  {"aze", "AZ"}, {"ba", "BH"},  {"bd", "BD"},
    {"be", "BE"},  {"beh", "BA"}, {"bes", "BY"}, {"bf", "BF"},  {"bg", "BG"},  {"bi", "BI"},  {"bj", "BJ"},
    {"bn", "BN"},  {"bo", "BO"},  {"br", "BR"},  {"bs", "BB"},  {"bt", "BT"},  {"bw", "BW"},  {"bz", "BZ"},
    {"ca", "CA"},  {"cao", "KH"}, {"car", "CF"}, {"cd", "CG"},  {"ch", "CH"},  {"cl", "CL"},  {"cm", "CM"},
    {"cmr", "KM"}, {"cn", "CN"},  {"co", "CO"},  {"cr", "CR"},  {"cu", "CU"},  {"cv", "CV"},  {"cy", "CY"},
    {"cz", "CZ"},  {"dci", "DM"}, {"dcr", "DO"}, {"de", "DE"},  {"dj", "DJ"},  {"dnm", "DK"}, {"drc", "CD"},
    {"ee", "EE"},  {"eg", "EG"},  {"eo", "EC"},  {"ere", "ER"}, {"es", "ES"},  {"esw", "SZ"}, {"eti", "ET"},
    {"fai", "FK"}, {"far", "FO"}, {"fi", "FJ"},  {"fin", "FI"}, {"fr", "FR"},  {"frg", "GF"}, {"ga", "GA"},
    {"gb", "GB"},  {"gba", "GI"}, {"gh", "GH"},  {"gq", "GQ"},  {"gr", "GR"},  {"gre", "GL"}, {"grg", "GE"},
    {"grn", "GD"}, {"gua", "GP"}, {"gui", "GN"}, {"gut", "GT"}, {"guy", "GY"}, {"gw", "GW"},  {"ho", "HN"},
    {"hr", "HR"},  {"ht", "HT"},  {"hu", "HU"},  {"id", "ID"},  {"ie", "IE"},  {"in", "IN"},  {"ir", "IR"},
    {"irq", "IQ"}, {"is", "IS"},  {"isr", "IL"}, {"it", "IT"},  {"ivc", "CI"}, {"jc", "JM"},  {"jp", "JP"},
    {"jr", "JO"},  {"kr", "KR"},  {"ks", "XK"},  {"kuw", "KW"}, {"ky", "KE"},  {"kyr", "KG"}, {"kz", "KZ"},
    {"la", "LA"},  {"lb", "LB"},  {"les", "LS"}, {"lib", "LR"}, {"lic", "LI"}, {"lit", "LT"}, {"lux", "LU"},
    {"lv", "LV"},  {"ly", "LY"},  {"mal", "ML"}, {"md", "MD"},  {"mg", "MG"},  {"mlt", "MT"}, {"mlv", "MV"},
    {"mly", "MY"}, {"mm", "MM"},  {"mn", "MC"},  {"mng", "MN"}, {"mnt", "ME"}, {"mrc", "MA"}, {"mrq", "MQ"},
    {"mun", "MR"}, {"mus", "MU"}, {"mwi", "MW"}, {"mx", "MX"},  {"mz", "MZ"},  {"na", "NA"},  {"ne", "NE"},
    {"ng", "NG"},  {"nic", "NI"}, {"nk", "KP"},  {"nl", "NL"},  {"nor", "NO"}, {"np", "NP"},  {"nrm", "MK"},
    {"nwc", "NC"}, {"nz", "NZ"},  {"om", "OM"},  {"pal", "PW"}, {"pan", "PA"}, {"per", "PE"}, {"pg", "PG"},
    {"phi", "PH"}, {"pk", "PK"},  {"pl", "PL"},  {"pt", "PT"},  {"pur", "PR"}, {"py", "PY"},  {"qat", "QA"},
    {"ro", "RO"},  {"rs", "RS"},  {"ru", "RU"},  {"rw", "RW"},  {"sa", "SA"},  {"sam", "WS"}, {"san", "SM"},
    {"sao", "ST"}, {"sd", "SD"},  {"sgs", "GS"}, {"sir", "SL"}, {"skn", "KN"}, {"sl", "LC"},  {"sn", "SN"},
    {"sng", "SG"}, {"soa", "ZA"}, {"sol", "SB"}, {"som", "SO"}, {"sop", "PS"}, {"sos", "SS"}, {"sri", "LK"},
    {"st", "VC"},  {"sur", "SR"}, {"sv", "SV"},  {"sva", "SJ"}, {"svk", "SK"}, {"svn", "SI"}, {"swe", "SE"},
    {"syc", "SC"}, {"syr", "SY"}, {"taj", "TJ"}, {"tb", "BS"},  {"td", "TD"},  {"tg", "GM"},  {"th", "TH"},
    {"tim", "TL"}, {"tn", "TN"},  {"tog", "TG"}, {"tr", "TR"},  {"trc", "TC"}, {"trm", "TM"}, {"trt", "TT"},
    {"tw", "TW"},  {"tz", "TZ"},  {"ua", "UA"},  {"ug", "UG"},  {"ur", "UY"},  {"us", "US"},  {"uz", "UZ"},
    {"van", "VU"}, {"vat", "VA"}, {"ve", "VE"},  {"vn", "VN"},  {"ye", "YE"},  {"zm", "ZM"},  {"zw", "ZW"},
};

// `side` selects the column to search; the caller reads the other one from the pair. The reference
// is to static data, so it outlives the code passed in. Were a code repeated in a column, its
// first pair would win.
const CountryCodePair& FindPair(std::string_view code, std::string_view CountryCodePair::* side) {
    const auto* found = std::ranges::find(CodePairs, code, side);
    return found == std::end(CodePairs) ? Fallback : *found;
}

} // namespace

std::span<const CountryCodePair> CountryNameUtils::Codes() {
    return CodePairs;
}

std::string CountryNameUtils::GetCorvelCountryCode(std::string_view countryIsoCode) {
    // "vc" is raised to "VC" and gives "st".
    return std::string(FindPair(Strings::ToUpper(countryIsoCode), &CountryCodePair::IsoCode).GameCode);
}

std::string CountryNameUtils::GetCountryIsoCode(std::string_view corvelCountryCode) {
    // "ST" is lowered to "st" and gives "VC".
    return std::string(FindPair(Strings::ToLower(corvelCountryCode), &CountryCodePair::GameCode).IsoCode);
}

std::string CountryNameUtils::TranslatedCountry(std::string_view isoCountryCode) {
    // An unknown code such as "zz" becomes "us" here, so it gets the name of the USA and not its
    // own letters.
    const std::string gameCode = GetCorvelCountryCode(isoCountryCode);
    std::string name = Localization::TryTranslate("Countries/" + gameCode).value_or("");
    // A missing term and an empty one are treated alike: both lead to the system's name.
    if (name.empty()) {
        // Going back through the game code hands the system an upper-case ISO code from the table,
        // whatever was passed in.
        name = Regions::DisplayName(GetCountryIsoCode(gameCode), Localization::CurrentLanguageCode());
    }
    // Reached with an empty name only when neither source has one; the caller's own code is then
    // shown, not the fallback's.
    return name.empty() ? Strings::ToUpper(isoCountryCode) : name;
}

std::string CountryNameUtils::ShortTranslatedCountry(std::string_view isoCountryCode) {
    const std::string gameCode = GetCorvelCountryCode(isoCountryCode);
    // The game's own term takes the place of the system's name, so no system short form is offered
    // beside it.
    if (Localization::TryTranslate("Countries/" + gameCode)) {
        return "";
    }
    return Regions::ShortName(GetCountryIsoCode(gameCode), Localization::CurrentLanguageCode());
}

} // namespace Corvel
