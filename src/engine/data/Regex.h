#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

struct RegexMatch {
    /// In bytes.
    std::size_t Position = 0;
    /// The whole match, then each group; one that took no part is empty.
    std::vector<std::string> Groups;

    const std::string& Value() const { return Groups.front(); }
};

/// A compiled regular expression over UTF-8 text, with Unicode categories such as `\p{So}`.
class Regex {
public:
    /// Throws `FormatError`.
    explicit Regex(std::string_view pattern, bool ignoreCase = false);

    /// Whether it matches anywhere in the text.
    bool IsMatch(std::string_view text) const { return Match(text).has_value(); }
    std::optional<RegexMatch> Match(std::string_view text) const;
    std::vector<RegexMatch> Matches(std::string_view text) const;
    /// Replaces every match; "$1" in the replacement stands for a group.
    std::string Replace(std::string_view text, std::string_view replacement) const;

private:
    struct Compiled;

    std::vector<RegexMatch> Find(std::string_view text, std::size_t maxCount) const;

    std::shared_ptr<const Compiled> _compiled;
};

} // namespace Corvel
