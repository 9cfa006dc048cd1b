#include "utils/formatting/SuperNumber.h"

#include "engine/data/Numbers.h"
#include "engine/platform/Locale.h"
#include "engine/text/NumberText.h"

#include <array>
#include <cmath>

namespace Corvel {
namespace {

constexpr float Step = 1000.f;
constexpr std::array BaseNotations = {"", "K", "M", "B", "T"};
constexpr int BaseNotationCount = std::ssize(BaseNotations);
/// A mantissa below a thousand keeps four decimals in single precision.
constexpr double MantissaPrecision = 10'000.0;

/// The most digits that a pattern such as "0.##" shows after the point.
int FractionDigitsOf(std::string_view pattern) {
    const std::size_t point = pattern.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
}

} // namespace

SuperNumber SuperNumber::ConvertToSuperNumber(double value) {
    int exponent = 0;
    for (; value >= Step && std::isfinite(value); ++exponent) {
        value /= Step;
    }
    return CorrectNotation({static_cast<float>(value), exponent});
}

SuperNumber SuperNumber::CorrectNotation(SuperNumber number) {
    constexpr float JustBelowOne = 0.999999f;
    number.CorrectIntNotation();
    number.Value = std::fmax(number.Value, 0.f);
    for (; number.Value >= Step && std::isfinite(number.Value); ++number._exponent) {
        number.Value /= Step;
    }
    for (; number.Value <= JustBelowOne && number._exponent > 0; --number._exponent) {
        number.Value *= Step;
    }
    return number;
}

std::string SuperNumber::IntToLine(int notation) {
    constexpr int Letters = 26;
    const int index = notation - BaseNotationCount;
    const auto letter = [](int offset) { return std::string(1, static_cast<char>('a' + offset)); };
    const int lead = index / (Letters * Letters);
    return (lead > 0 ? letter(lead - 1) : "") + letter(index / Letters % Letters) + letter(index % Letters);
}

int SuperNumber::NotationInt() const {
    return _legacyExponent == Notation::none ? _exponent : static_cast<int>(_legacyExponent);
}

void SuperNumber::SetNotationInt(int exponent) {
    _exponent = exponent;
    _legacyExponent = Notation::none;
}

int SuperNumber::CorrectIntNotation() {
    SetNotationInt(NotationInt());
    return _exponent;
}

std::string SuperNumber::ToLine(std::string_view format) const {
    const int exponent = NotationInt();
    const bool isCompact = format == CompactFormat;
    if (exponent <= 0) {
        return Numbers::Format(isCompact ? Value : std::floor(Value), isCompact ? "0" : format, Locale::Symbols());
    }
    if (exponent < BaseNotationCount) {
        // Thousands up to trillions go by the language's own short words: "1.5K", "1,5 тыс.", "1.5 ألف". The unit is
        // the number's own, where the rounding reaches a thousand of it too: 999,999 is "1000K".
        // The digits that the single-precision mantissa holds and no more, so that 999,499 does not come back as
        // 999,499.02 in a language that writes it whole.
        const double mantissa = std::round(static_cast<double>(Value) * MantissaPrecision) / MantissaPrecision;
        return NumberText::CompactIn(mantissa * std::pow(static_cast<double>(Step), exponent), exponent,
                                     isCompact ? 1 : FractionDigitsOf(format));
    }
    return Numbers::Format(Value, isCompact ? "0.#" : format, Locale::Symbols()) + IntToLine(exponent);
}

int SuperNumber::CompareTo(const SuperNumber& other) const {
    if (NotationInt() != other.NotationInt()) {
        return NotationInt() < other.NotationInt() ? -1 : 1;
    }
    return (Value > other.Value) - (Value < other.Value);
}

bool SuperNumber::operator==(const SuperNumber& other) const {
    const bool hasSameValue = Value == other.Value || (std::isnan(Value) && std::isnan(other.Value));
    return hasSameValue && _legacyExponent == other._legacyExponent && _exponent == other._exponent;
}

} // namespace Corvel
