#pragma once

#include "engine/data/Fields.h"

#include <string>
#include <string_view>

namespace Corvel {

/// The exponent as older data stores it.
enum class Notation {
    none,
    K,
    M,
    B,
    T,
    aa,
    ab,
    ac,
    ad,
    ae,
    af,
    ag,
    ah,
    ai,
    aj,
    ak,
    al,
    am,
    an,
    ao,
    ap,
    aq,
    ar,
    AS,
    at,
    au,
    av,
    aw,
    ax,
    ay,
    az
};

/// A large amount as `Value` times a power of 1000, shown as "1.5K", "2M" or "1aa".
class SuperNumber {
public:
    /// At most one decimal, and none below a thousand.
    static constexpr std::string_view CompactFormat = "0.?";

    SuperNumber() = default;
    SuperNumber(float value, int exponent) : Value(value), _exponent(exponent) {}

    static SuperNumber ConvertToSuperNumber(double value);
    /// Brings the value below 1000, and to 1 or more as far as the exponent allows.
    static SuperNumber CorrectNotation(SuperNumber number);
    /// The letters of an exponent beyond "T": "aa", "ab" and so on.
    static std::string IntToLine(int notation);

    int NotationInt() const;
    void SetNotationInt(int exponent);
    /// Moves an exponent stored the older way into the present field.
    int CorrectIntNotation();

    /// `format` is a number pattern or `CompactFormat`.
    std::string ToLine(std::string_view format = CompactFormat) const;
    int CompareTo(const SuperNumber& other) const;
    bool operator==(const SuperNumber& other) const;

    float Value = 0.f;
    CORVEL_FIELDS(Value, Named("Notation", _legacyExponent), Named("notationInt", _exponent))

private:
    Notation _legacyExponent = Notation::none;
    int _exponent = 0;
};

} // namespace Corvel
