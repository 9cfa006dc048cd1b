#pragma once

#include <string>

namespace Corvel {

/// The names of countries, in any language.
class Regions {
public:
    /// The name of an ISO 3166 code such as "BR" in a language such as "pt"; empty when it has none.
    static std::string DisplayName(const std::string& isoCode, const std::string& languageTag);
    /// The short name that the language also has for it ("АҚШ" for "Америка Құрама Штаттары"); empty when its name
    /// has no shorter form.
    static std::string ShortName(const std::string& isoCode, const std::string& languageTag);
};

} // namespace Corvel
