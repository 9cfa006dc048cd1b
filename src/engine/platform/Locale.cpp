#include "engine/platform/Locale.h"

#include "engine/data/Strings.h"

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

std::string TagOf(std::string_view name) {
    const std::string tag = Strings::Replace(name.substr(0, name.find_first_of(".@")), "_", "-");
    return tag.empty() || tag == "C" || tag == "POSIX" ? "en" : tag;
}

/// What is known of one locale.
struct LocaleFacts {
    explicit LocaleFacts(std::string_view name = {})
        : Tag(TagOf(name.empty() ? NameFromEnvironment("LC_MESSAGES") : name)),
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

void Locale::Override(std::string_view name) {
    Current() = LocaleFacts(name);
}

} // namespace Corvel
