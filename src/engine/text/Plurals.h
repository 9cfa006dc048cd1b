#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// The plural categories of the languages ("zero", "one", "two", "few", "many", "other"), by the common locale data's
/// rules. Languages go by tags such as "ru" or "pt-BR".
class Plurals {
public:
    static constexpr std::string_view Other = "other";

    /// The category of `count` things.
    static std::string CategoryOf(std::string_view language, int count);
    /// The categories that whole numbers up to `CountedRange` reach, in the order of the list above; "other" is
    /// always among them. Forms that only fractions or numbers in the millions need are left out.
    static std::vector<std::string> CategoriesOf(std::string_view language);

    static constexpr int CountedRange = 10000;
};

} // namespace Corvel
