#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvel {

/// A recipe that cannot be followed.
class RecipeError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One line of a recipe, read word by word.
class RecipeLine {
public:
    explicit RecipeLine(std::string_view text);

    bool AtEnd() const { return _next == _words.size(); }
    const std::string& Word();
    /// Every number up to the next word; there must be at least `least`.
    std::vector<float> Numbers(std::size_t least);
    [[noreturn]] void Fail(std::string_view problem) const;

private:
    std::vector<std::string> _words;
    std::size_t _next = 0;
};

/// The named recipes that characters are made from. See docs/characters.md.
class RecipeBook {
public:
    /// Everything in assets/characters/.
    static const RecipeBook& Shipped();

    void Read(std::string_view text);
    const std::vector<std::string>& Lines(std::string_view name) const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> _recipes;
};

} // namespace Corvel
