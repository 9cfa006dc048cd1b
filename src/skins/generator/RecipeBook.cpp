/*
 * Splits recipe text into named lists of lines, and single lines into words and numbers for the
 * generator to consume in order. Whatever does not fit is thrown as a `RecipeError` that quotes
 * the line or name at fault.
 */
#include "skins/generator/RecipeBook.h"

#include "engine/data/Strings.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

#include <fmt/format.h>

#include <charconv>

namespace Corvel {

RecipeLine::RecipeLine(std::string_view text) : _words(Strings::SplitNonEmpty(text, " ")) {}

const std::string& RecipeLine::Word() {
    if (AtEnd()) {
        Fail("a word is missing");
    }
    return _words[_next++];
}

std::vector<float> RecipeLine::Numbers(std::size_t least) {
    std::vector<float> numbers;
    for (; !AtEnd(); ++_next) {
        const std::string& word = _words[_next];
        float number = 0.f;
        // A word counts as a number only if all of it is read: "3d" stops after the 3. It ends the
        // list and stays unread, so `Word` returns it next.
        if (std::from_chars(word.data(), word.data() + word.size(), number).ptr != word.data() + word.size()) {
            break;
        }
        numbers.push_back(number);
    }
    if (numbers.size() < least) {
        Fail("a number is missing");
    }
    return numbers;
}

void RecipeLine::Fail(std::string_view problem) const {
    throw RecipeError(fmt::format("In \"{}\": {}", Strings::Join(_words, " "), problem));
}

const RecipeBook& RecipeBook::Shipped() {
    // The files are read on the first call; if that throws, the next call tries again.
    static const RecipeBook shipped = [] {
        RecipeBook book;
        for (const std::filesystem::path& file : Files::List(Paths::Asset("characters"), ".recipes")) {
            book.Read(Files::Read(file));
        }
        return book;
    }();
    return shipped;
}

void RecipeBook::Read(std::string_view text) {
    // Each text starts without a recipe, so a file cannot add to the last recipe of the one
    // before. The pointer stays valid while recipes are added, as a map does not move its entries.
    std::vector<std::string>* recipe = nullptr;
    for (const std::string& untrimmed : Strings::Split(text, "\n")) {
        const std::string line = Strings::Trim(untrimmed);
        if (line.empty() || line.starts_with("//")) {
            continue;
        }
        if (line.starts_with('[') && line.ends_with(']')) {
            // The brackets are cut off: "[hat]" is stored as "hat". A name already read from
            // another file is refused too.
            const auto [entry, isNew] = _recipes.try_emplace(line.substr(1, line.size() - 2));
            if (!isNew) {
                throw RecipeError("There are two recipes named " + line);
            }
            recipe = &entry->second;
        } else if (recipe) {
            recipe->push_back(line);
        } else {
            throw RecipeError("This line belongs to no recipe: " + line);
        }
    }
}

const std::vector<std::string>& RecipeBook::Lines(std::string_view name) const {
    const auto found = _recipes.find(name);
    if (found == _recipes.end()) {
        throw RecipeError(fmt::format("There is no recipe named [{}]", name));
    }
    return found->second;
}

} // namespace Corvel
