#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Corvel {

/// Numbers as the language of the texts writes them, in the Latin digits that every catalogue uses.
///
/// Inside a text that reads from the right, a sign at a number's end would fall on its other side ("70+" would show as
/// "+70"): the forms with a sign keep their order there, whatever text they stand in.
class NumberText {
public:
    /// Picks how many digits follow the point from the part of the number that the short form shows, such as 1.5 of
    /// "1.5K".
    using FractionDigits = std::function<int(double shown)>;

    /// A large amount in the language's short form: "12.3K", "12,3 тыс.", "12.3 ألف", "1.23万", "15 लाख"; an amount
    /// that the language does not shorten stays whole ("1234" in German). A language of another script than Latin whose
    /// short form has Latin letters writes its own words instead ("1.2 אלף" in Hebrew). Trailing zeros go.
    static std::string Compact(double value, int maxFractionDigits = 1);
    /// The same in the unit of 1000 to the power `thousands` wherever the language has one, even where the rounding
    /// reaches a thousand of it: 999,999 in thousands is "1000K" where `Compact` says "1M". A language that names
    /// that amount otherwise writes it as `Compact` does.
    static std::string CompactIn(double value, int thousands, int maxFractionDigits = 1);
    /// The same with as many digits after the point as `fractionDigits` says, trailing zeros kept: "1.50K".
    static std::string Compact(double value, const FractionDigits& fractionDigits);
    /// A whole number with the language's group separators: "12,345", "12 345", "12.345".
    static std::string Whole(std::int64_t value);
    /// A gain or a loss: "+5", "-3" ("0" has no sign).
    static std::string Signed(std::int64_t value);
    /// That number or more: "70+".
    static std::string AtLeast(std::int64_t value);
    /// A multiplier: "x2", "x1.5".
    static std::string Times(double value);

    /// `text`, a number with its signs, marked to keep its order when the interface reads from the right, where a sign
    /// at either end would otherwise change sides. Unchanged when it reads from the left.
    static std::string InOrder(std::string_view text);
};

} // namespace Corvel
