/*
 * Builds an enum's name table from the text that the compiler gives for a template's arguments,
 * then looks names and values up in it. The two lists run in parallel, sorted by value, which the
 * binary searches rely on.
 */
#include "engine/data/Enum.h"

#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"

#include <algorithm>
#include <bit>
#include <map>

namespace Corvel {

EnumTable::EnumTable(std::string_view signature, std::initializer_list<std::int64_t> candidates) {
    // The signature ends in "Candidates = <-1, Scope::Type::First, Scope::Type::Second, 2>]".
    constexpr std::string_view Opening = "= <";
    const std::size_t start = signature.rfind(Opening) + Opening.size();
    const auto spellings = Strings::Split(signature.substr(start, signature.rfind('>') - start), ", ");

    std::map<std::int64_t, std::string> named;
    for (std::size_t index = 0; const std::int64_t value : candidates) {
        const std::string& spelling = spellings.at(index++);
        // "Scope::Type::First" leaves "First", while a cast such as "(Scope::Type)17" leaves "17",
        // which the next test drops as a value without an enumerator.
        const std::string name = spelling.substr(spelling.find_last_of(":)") + 1);
        if (name.find_first_of("-0123456789") != 0) {
            // The map sorts by value, and emplace keeps the first name when a value is listed
            // twice.
            named.emplace(value, name);
        }
    }
    for (auto& [value, name] : named) {
        _values.push_back(value);
        _names.push_back(std::move(name));
    }
}

bool EnumTable::IsDefined(std::int64_t value) const {
    return std::ranges::binary_search(_values, value);
}

std::string EnumTable::Name(std::int64_t value) const {
    const auto found = std::ranges::lower_bound(_values, value);
    if (found == _values.end() || *found != value) {
        return std::to_string(value);
    }
    return _names[static_cast<std::size_t>(found - _values.begin())];
}

std::optional<std::int64_t> EnumTable::Parse(std::string_view text, bool ignoreCase) const {
    // A number is accepted even if no enumerator has it.
    if (const auto number = Numbers::TryParseInt64(text)) {
        return number;
    }
    std::int64_t combined = 0;
    for (const std::string& piece : Strings::Split(text, ",")) {
        const std::string name = Strings::Trim(piece);
        auto found = std::ranges::find(_names, name);
        if (found == _names.end() && ignoreCase) {
            found =
                std::ranges::find_if(_names, [&](const auto& each) { return Strings::EqualsIgnoreCase(each, name); });
        }
        if (found == _names.end()) {
            return std::nullopt;
        }
        // With A = 1 and C = 4, "A, C" gives 5. One unknown piece fails the whole text.
        combined |= _values[static_cast<std::size_t>(found - _names.begin())];
    }
    return combined;
}

} // namespace Corvel
