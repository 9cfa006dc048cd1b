#include "engine/platform/Locale.h"

#include "engine/data/Strings.h"
#include "engine/text/Localization.h"
#include "engine/text/NumberText.h"

#include <cstdlib>

namespace Corvel {
namespace {

std::string_view NameFromEnvironment(const char* category) {
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            return value;
        }
    }
    return {};
}

/// The locale of the texts. The desktop's list of languages comes before it, as every translated program reads it,
/// unless the locale is "C", which asks for no translation.
std::string_view MessagesNameFromEnvironment() {
    const std::string_view name = NameFromEnvironment("LC_MESSAGES");
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    const char* list = std::getenv("LANGUAGE");
    if (base.empty() || base == "C" || base == "POSIX" || !list || !*list) {
        return name;
    }
    const std::string_view languages(list);
    const std::string_view first = languages.substr(0, languages.find(':'));
    return first.empty() ? name : first;
}

std::string TagOf(std::string_view name) {
    const std::string tag = Strings::Replace(name.substr(0, name.find_first_of(".@")), "_", "-");
    return tag.empty() || tag == "C" || tag == "POSIX" ? "en" : tag;
}

/// What is known of one locale.
struct LocaleFacts {
    explicit LocaleFacts(std::string_view name = {})
        : Tag(TagOf(name.empty() ? MessagesNameFromEnvironment() : name)),
          Symbols(NumberSymbols::Of(TagOf(name.empty() ? NameFromEnvironment("LC_NUMERIC") : name))),
          MoneyTag(TagOf(name.empty() ? NameFromEnvironment("LC_MONETARY") : name)) {
        const auto pieces = Strings::Split(Tag, "-");
        Language = pieces.front();
        Region = pieces.size() > 1 ? pieces.back() : "";
    }

    std::string Tag;
    NumberSymbols Symbols;
    std::string MoneyTag;
    std::string Language;
    std::string Region;
};

LocaleFacts& Current() {
    static LocaleFacts facts;
    return facts;
}

} // namespace

const std::string& Locale::Tag() {
    return Current().Tag;
}

const std::string& Locale::Language() {
    return Current().Language;
}

const std::string& Locale::Region() {
    return Current().Region;
}

const NumberSymbols& Locale::Symbols() {
    return Current().Symbols;
}

std::string Locale::FormatMoney(double amount, std::string_view currencyCode) {
    return Numbers::FormatMoney(amount, currencyCode, Current().MoneyTag);
}

const PercentForm& Locale::Percent() {
    // Kept for the language that it was read for: the player can change the language while the game runs.
    static std::string language;
    static PercentForm form;
    if (const std::string& current = Localization::CurrentLanguageCode(); current != language) {
        form = PercentForm::Of(current);
        language = current;
    }
    return form;
}

std::string Locale::FormatPercent(double percent, std::string_view pattern) {
    const std::string share = Percent().Apply(Numbers::Format(percent, pattern, Current().Symbols));
    // A minus before the share would stand at its other end where the interface reads from the right ("30%-").
    return share.find('-') == std::string::npos ? share : NumberText::InOrder(share);
}

void Locale::Override(std::string_view name) {
    Current() = LocaleFacts(name);
}

} // namespace Corvel
