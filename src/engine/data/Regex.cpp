/*
 * Runs regular expressions through ICU: the constructor compiles a pattern once, and searches go
 * through Find, which Match stops after one result and Matches lets run to the end. Replace takes
 * its own path over a UTF-16 copy, since it reports no positions. Copies of a Regex share the
 * compiled pattern, while the state of a search lives in a matcher made for each call.
 */
#include "engine/data/Regex.h"

#include "engine/data/Numbers.h"

#include <fmt/format.h>
#include <unicode/regex.h>

namespace Corvel {

struct Regex::Compiled {
    std::unique_ptr<icu::RegexPattern> Pattern;
};

Regex::Regex(std::string_view pattern, bool ignoreCase) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(pattern), ignoreCase ? UREGEX_CASE_INSENSITIVE : 0, status));
    if (U_FAILURE(status)) {
        throw FormatError(fmt::format("Invalid regular expression '{}': {}", pattern, u_errorName(status)));
    }
    _compiled = std::make_shared<Compiled>(std::move(compiled));
}

std::optional<RegexMatch> Regex::Match(std::string_view text) const {
    auto matches = Find(text, 1);
    return matches.empty() ? std::nullopt : std::optional(std::move(matches.front()));
}

std::vector<RegexMatch> Regex::Matches(std::string_view text) const {
    return Find(text, SIZE_MAX);
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
    UErrorCode status = U_ZERO_ERROR;
    const auto input = icu::UnicodeString::fromUTF8(text);
    const std::unique_ptr<icu::RegexMatcher> matcher(_compiled->Pattern->matcher(input, status));
    std::string replaced;
    matcher->replaceAll(icu::UnicodeString::fromUTF8(replacement), status).toUTF8String(replaced);
    // Once there is a match, a group that the pattern lacks, such as "$3" with one group, fails
    // the status and throws here instead of returning a half-made text.
    if (U_FAILURE(status)) {
        throw FormatError(fmt::format("Invalid replacement '{}': {}", replacement, u_errorName(status)));
    }
    return replaced;
}

std::vector<RegexMatch> Regex::Find(std::string_view text, std::size_t maxCount) const {
    UErrorCode status = U_ZERO_ERROR;
    // Matching the bytes in place makes the matcher's indices byte offsets.
    const icu::LocalUTextPointer input(utext_openUTF8(nullptr, text.data(), std::ssize(text), &status));
    const std::unique_ptr<icu::RegexMatcher> matcher(_compiled->Pattern->matcher(status));
    matcher->reset(input.getAlias());

    std::vector<RegexMatch> matches;
    while (matches.size() < maxCount && matcher->find()) {
        RegexMatch& match = matches.emplace_back(static_cast<std::size_t>(matcher->start64(status)));
        // Group 0 is the whole match, hence `<=`: "(a)|(b)" on "xb" gives position 1 and the
        // groups "b", "" and "b".
        for (int group = 0; group <= matcher->groupCount(); ++group) {
            matcher->group(group, status).toUTF8String(match.Groups.emplace_back());
        }
    }
    return matches;
}

} // namespace Corvel
