/*
 * Finds the plural category of a count through ICU's rules, which are looked up once for each
 * language and kept, failures included. The list of a language's categories comes from asking for
 * the category of every count in a fixed range.
 */
#include "engine/text/Plurals.h"

#include "engine/runtime/UntilShutdown.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace Corvel {
namespace {

// The order in which CategoriesOf returns its result. "other" must stay last, because that method
// marks the last entry as reached.
constexpr std::array<std::string_view, 6> Order{"zero", "one", "two", "few", "many", "other"};

using RuleTable = std::map<std::string, std::unique_ptr<icu::PluralRules>, std::less<>>;

/// Null when ICU knows nothing of the language; English rules stand in then.
const icu::PluralRules* RulesOf(std::string_view language) {
    auto& rules = Engine::UntilShutdown<RuleTable>();
    auto found = rules.find(language);
    if (found == rules.end()) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale = icu::Locale::forLanguageTag(
            icu::StringPiece(language.data(), static_cast<int32_t>(language.size())), status);
        std::unique_ptr<icu::PluralRules> made(U_SUCCESS(status) ? icu::PluralRules::forLocale(locale, status)
                                                                 : nullptr);
        // A failed status may still come with an object. The null is stored as well, so an unknown
        // language is not tried again.
        if (U_FAILURE(status)) {
            made.reset();
        }
        found = rules.emplace(std::string(language), std::move(made)).first;
    }
    return found->second.get();
}

} // namespace

std::string Plurals::CategoryOf(std::string_view language, int count) {
    const icu::PluralRules* rules = RulesOf(language);
    if (!rules) {
        return std::string(count == 1 ? "one" : Other);
    }
    std::string category;
    rules->select(static_cast<int32_t>(count)).toUTF8String(category);
    return category;
}

std::vector<std::string> Plurals::CategoriesOf(std::string_view language) {
    std::array<bool, Order.size()> reached{};
    // "other" is always included, even where no whole number reaches it: in Russian 1 is "one", 3
    // is "few" and 5 is "many".
    reached.back() = true;
    // A category that only counts beyond this range reach is left out.
    for (int count = 0; count <= CountedRange; ++count) {
        const auto found = std::ranges::find(Order, CategoryOf(language, count));
        if (found != Order.end()) {
            reached[static_cast<size_t>(found - Order.begin())] = true;
        }
    }
    std::vector<std::string> categories;
    for (size_t index = 0; index < Order.size(); ++index) {
        if (reached[index]) {
            categories.emplace_back(Order[index]);
        }
    }
    return categories;
}

} // namespace Corvel
