/*
 * Turns dates and time spans into text and back by means of picture patterns such as "yyyy-MM-dd".
 * Both directions split the pattern with Tokenize, so quoting, escapes and repeated letters mean
 * the same to the writer as to the reader. Writing walks the tokens in WritePicture and picks a
 * FieldText overload by value type; reading consumes the text through a TimeReader, whose
 * collected fields then become a date or a span. The lenient TryParse methods try fixed lists of
 * patterns in order, and the JSON methods build on those and on ToString.
 */
#include "engine/data/DateTime.h"
#include "engine/data/Enum.h"
#include "engine/data/Json.h"
#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"
#include "engine/data/TimeSpan.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace Corvel {
namespace {

constexpr int FractionDigits = 7;
constexpr int AbbreviationLength = 3;
constexpr int HoursPerHalfDay = 12;
constexpr std::string_view IsoPattern = "yyyy-MM-ddTHH:mm:ss.FFFFFFFK";

enum class MonthOfYear {
    January = 1,
    February,
    March,
    April,
    May,
    June,
    July,
    August,
    September,
    October,
    November,
    December
};

/// A run of one pattern letter, or (with a count of 0) one literal character.
struct TimeToken {
    char Letter;
    int Count;
};

// Quotes toggle literal mode and are dropped, and a backslash makes the next character literal. So
// 'GMT' in quotes yields three literals, where a bare M would be a month field. Characters outside
// the letter list, such as T, Z, ":" and ".", are literals without quoting.
std::vector<TimeToken> Tokenize(std::string_view pattern) {
    std::vector<TimeToken> tokens;
    bool isQuoted = false;
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        const char each = pattern[index];
        if (each == '\'') {
            isQuoted = !isQuoted;
        } else if (each == '\\' && index + 1 < pattern.size()) {
            tokens.push_back({pattern[++index], 0});
        } else if (isQuoted || !Strings::Contains("yMdHhmsfFtKz%", {&each, 1})) {
            // The count test keeps a literal from being extended: after a quoted 'd', a bare d
            // starts a field of its own.
            tokens.push_back({each, 0});
        } else if (!tokens.empty() && tokens.back().Letter == each && tokens.back().Count > 0) {
            // Repeats widen the run, so "yyyy" ends as one token with a count of 4.
            ++tokens.back().Count;
        } else if (each != '%') {
            // A percent sign yields no token. It only makes a pattern longer than one character,
            // so that "%d" means a lone day field and not the shorthand "d".
            tokens.push_back({each, 1});
        }
    }
    return tokens;
}

// Only patterns of at most one character are looked up; "dd" comes back unchanged. The pictures
// are string literals, but an unexpanded result still points into the caller's pattern.
std::string_view ExpandDatePattern(std::string_view pattern) {
    struct Shorthand {
        std::string_view Letters;
        std::string_view Picture;
    };
    static constexpr auto Shorthands = std::to_array<Shorthand>({
        {"G", "MM/dd/yyyy HH:mm:ss"},
        {"g", "MM/dd/yyyy HH:mm"},
        {"Oo", "yyyy-MM-ddTHH:mm:ss.fffffffK"},
        {"Rr", "ddd, dd MMM yyyy HH:mm:ss 'GMT'"},
        {"s", "yyyy-MM-ddTHH:mm:ss"},
        {"u", "yyyy-MM-dd HH:mm:ssZ"},
        {"d", "MM/dd/yyyy"},
        {"t", "HH:mm"},
        {"T", "HH:mm:ss"},
    });
    for (const auto& [letters, picture] : Shorthands) {
        if (pattern.size() <= 1 && Strings::Contains(letters, pattern)) {
            return picture;
        }
    }
    return pattern;
}

// The width is a minimum: 7 at width 2 gives "07", while 123 at width 2 stays "123".
std::string Padded(int value, int width) {
    return fmt::format("{:0{}}", value, width);
}

// Exactly three letters ask for the abbreviation, so September gives "Sep" at 3 and its whole name
// at 4.
template <class E>
std::string NameOf(E value, int letterCount) {
    return Enum::Name(value).substr(0, letterCount == AbbreviationLength ? AbbreviationLength : std::string::npos);
}

// The sign is added here because TimeSpan::ToString writes the absolute value when given a
// pattern: five and a half hours behind gives "-05:30".
std::string OffsetText(TimeSpan offset) {
    return (offset < TimeSpan() ? "-" : "+") + offset.ToString("hh:mm");
}

// Resizing cuts digits without rounding: a remainder of 1234567 ticks gives "123" for "fff".
// Counts above seven are filled with zeros.
void AppendFraction(std::string& text, TimeToken token, std::int64_t ticks) {
    std::string digits = Padded(static_cast<int>(ticks % TimeSpan::TicksPerSecond), FractionDigits);
    digits.resize(static_cast<std::size_t>(token.Count), '0');
    if (token.Letter == 'F') {
        // With nothing but zeros the search returns npos, and npos + 1 wraps to 0, which erases
        // the whole string.
        digits.erase(digits.find_last_not_of('0') + 1);
    }
    // An empty fraction takes the dot before it along, so "ss.FFF" on a whole second writes "05"
    // and not "05.".
    if (digits.empty() && text.ends_with('.')) {
        text.pop_back();
    }
    text += digits;
}

std::string FieldText(DateTime time, TimeToken token) {
    const auto [letter, count] = token;
    switch (letter) {
    case 'y':
        // One or two letters keep the last two digits of the year: 2024 gives "24".
        return Padded(count <= 2 ? time.Year() % 100 : time.Year(), count);
    case 'M':
        return count <= 2 ? Padded(time.Month(), count) : NameOf(static_cast<MonthOfYear>(time.Month()), count);
    case 'd':
        return count <= 2 ? Padded(time.Day(), count) : NameOf(time.GetDayOfWeek(), count);
    case 'H':
        return Padded(time.Hour(), count);
    case 'h':
        // Maps 0-23 onto 12, 1 ... 11: hour 0 gives 11 % 12 + 1 = 12, and hour 13 gives 24 % 12 +
        // 1 = 1.
        return Padded((time.Hour() + HoursPerHalfDay - 1) % HoursPerHalfDay + 1, count);
    case 'm':
        return Padded(time.Minute(), count);
    case 's':
        return Padded(time.Second(), count);
    case 't':
        return time.Hour() < HoursPerHalfDay ? "AM" : "PM";
    case 'z':
        // Unlike K below, z writes a number even for UTC, "+00:00".
        return OffsetText(time.Kind() == DateTimeKind::Utc ? TimeSpan() : time.LocalOffset());
    // This is K: a local time shows its offset, UTC shows "Z", and a time of neither kind adds
    // nothing, so that reading it back finds no zone.
    default:
        if (time.Kind() == DateTimeKind::Local) {
            return OffsetText(time.LocalOffset());
        }
        return time.Kind() == DateTimeKind::Utc ? "Z" : "";
    }
}

std::string FieldText(TimeSpan span, TimeToken token) {
    switch (token.Letter) {
    case 'd':
        return Padded(span.Days(), token.Count);
    case 'm':
        return Padded(span.Minutes(), token.Count);
    case 's':
        return Padded(span.Seconds(), token.Count);
    // Both h and H land here, since a span has no half days.
    default:
        return Padded(span.Hours(), token.Count);
    }
}

template <class Value>
std::string WritePicture(Value value, std::string_view pattern) {
    std::string text;
    for (const TimeToken token : Tokenize(pattern)) {
        // Literals must be sorted out first, or a quoted 'f' would be taken for a fraction.
        if (token.Count == 0) {
            text += token.Letter;
        } else if (token.Letter == 'f' || token.Letter == 'F') {
            AppendFraction(text, token, value.Ticks());
        } else {
            text += FieldText(value, token);
        }
    }
    return text;
}

/// Reads the fields of a date or a span from a text, by a pattern.
class TimeReader {
public:
    // Keeps only a view, so the text must outlive the reader.
    explicit TimeReader(std::string_view text) : _rest(text) {}

    // Succeeds only when the pattern and the text run out together. A failed read can leave fields
    // already set, which is why callers make a fresh reader for each pattern.
    bool Read(std::string_view pattern) {
        const auto tokens = Tokenize(pattern);
        for (std::size_t index = 0; index < tokens.size(); ++index) {
            // The token before an F run is its dot. When the text has no dot here, both tokens are
            // skipped, so "h:m:s.F" also reads "1:02:03".
            const bool opensOptionalFraction = index + 1 < tokens.size() && tokens[index + 1].Letter == 'F';
            if (opensOptionalFraction && !_rest.starts_with('.')) {
                ++index;
            } else if (!Read(tokens[index])) {
                return false;
            }
        }
        return _rest.empty();
    }

    std::optional<DateTime> Date() const {
        // The remainder makes 12 AM hour 0 and 12 PM hour 12, while 1 PM becomes 1 + 12 = 13.
        // Without an AM or PM mark the hour stands as read.
        const int hour = _isAfternoon ? _hour % HoursPerHalfDay + (*_isAfternoon ? HoursPerHalfDay : 0) : _hour;
        try {
            const DateTime time = DateTime(_year, _month, _day.value_or(1), hour, _minute, _second).AddTicks(_fraction);
            // Subtracting the offset gives UTC: 10:00 at +02:00 becomes 08:00. Without an offset
            // the time keeps the kind it was built with.
            return _offset ? (time - *_offset).WithKind(DateTimeKind::Utc) : time;
        } catch (const std::out_of_range&) {
            return std::nullopt;
        }
    }

    // Two-digit fields can hold up to 99, so "25:00" is refused here and not carried over into a
    // second day.
    std::optional<TimeSpan> Span() const {
        if (_hour > 23 || _minute > 59 || _second > 59) {
            return std::nullopt;
        }
        return TimeSpan::FromDays(_day.value_or(0)) + TimeSpan(_hour, _minute, _second) +
               TimeSpan::FromTicks(_fraction);
    }

private:
    bool Read(TimeToken token) {
        constexpr int Century = 2000;
        constexpr int MaxDayDigits = 8;
        const auto [letter, count] = token;
        // A literal is mapped to '\0', so that a quoted letter never reaches the case of the field
        // with that letter.
        switch (count == 0 ? '\0' : letter) {
        case '\0':
            return Take({&token.Letter, 1});
        case 'y':
            // A two-digit year is placed in the 2000s: "24" becomes 2024. The comparison is there
            // only to let the addition stand inside the condition.
            return TakeNumber(count, count, _year) && (count > 2 || (_year += Century) > 0);
        case 'M':
            return count <= 2 ? TakeNumber(count, 2, _month) : TakeName<MonthOfYear>(count, _month);
        case 'd':
            // A weekday name is consumed, but its number is dropped; the date comes from the other
            // fields.
            if (int weekday = 0; count > 2) {
                return TakeName<DayOfWeek>(count, weekday);
            }
            // A single d takes more than two digits because it also reads the day count of a span.
            return TakeNumber(count, count == 1 ? MaxDayDigits : 2, _day.emplace());
        case 'H':
        case 'h':
            return TakeNumber(count, 2, _hour);
        case 'm':
            return TakeNumber(count, 2, _minute);
        case 's':
            return TakeNumber(count, 2, _second);
        case 't':
            // Stores false before "AM" is tried, which is the right value if that matches.
            _isAfternoon = Take("PM");
            return *_isAfternoon || Take("AM");
        case 'K':
        case 'z':
            return TakeZone();
        default:
            return TakeFraction();
        }
    }

    // Ignores case, and consumes nothing on a mismatch, so callers can try one alternative after
    // another.
    bool Take(std::string_view expected) {
        if (!Strings::EqualsIgnoreCase(_rest.substr(0, expected.size()), expected)) {
            return false;
        }
        _rest.remove_prefix(expected.size());
        return true;
    }

    std::string_view TakeDigits(std::size_t maxCount) {
        // With digits up to the end the search gives npos; min then picks maxCount, and substr
        // stops at the end of the text.
        const auto digits = _rest.substr(0, std::min(_rest.find_first_not_of("0123456789"), maxCount));
        _rest.remove_prefix(digits.size());
        return digits;
    }

    // The digits are consumed even when there are too few, so a false result should end the read.
    // Text that gives no number sets the value to 0.
    bool TakeNumber(int minDigits, int maxDigits, int& value) {
        const auto digits = TakeDigits(static_cast<std::size_t>(maxDigits));
        value = Numbers::TryParseInt(digits).value_or(0);
        return std::ssize(digits) >= minDigits;
    }

    template <class E>
    bool TakeName(int letterCount, int& value) {
        return std::ranges::any_of(Enum::Values<E>(), [&](E each) {
            // Set before each attempt; any_of stops at the first match, which leaves the matching
            // value in place.
            value = static_cast<int>(each);
            return Take(NameOf(each, letterCount));
        });
    }

    // Padding on the right turns digits into ticks: ".5" becomes "5000000". Digits after the
    // seventh are cut off, so the number has exactly seven digits and fits an int.
    bool TakeFraction() {
        std::string digits(TakeDigits(_rest.size()));
        const bool isPresent = !digits.empty();
        digits.resize(FractionDigits, '0');
        _fraction = *Numbers::TryParseInt(digits);
        return isPresent;
    }

    // A missing zone is accepted and leaves _offset empty, which Date reads as "no zone given".
    // The colon and the minutes are optional too: "+05:30", "+0530" and "+05" are all read.
    bool TakeZone() {
        if (Take("Z") || Take("GMT")) {
            _offset = TimeSpan();
            return true;
        }
        const bool isBehind = Take("-");
        if (!isBehind && !Take("+")) {
            return true;
        }
        int hours = 0;
        int minutes = 0;
        const bool hasHours = TakeNumber(2, 2, hours);
        Take(":");
        TakeNumber(0, 2, minutes);
        _offset = isBehind ? -TimeSpan(hours, minutes, 0) : TimeSpan(hours, minutes, 0);
        return hasHours;
    }

    std::string_view _rest;
    int _year = 1;
    int _month = 1;
    // Optional because a missing day means 1 in a date but 0 in a span.
    std::optional<int> _day;
    int _hour = 0;
    int _minute = 0;
    int _second = 0;
    int _fraction = 0;
    std::optional<bool> _isAfternoon;
    std::optional<TimeSpan> _offset;
};

} // namespace

std::string DateTime::ToString(std::string_view pattern) const {
    return WritePicture(*this, ExpandDatePattern(pattern));
}

// Each date form is combined with each time form, and the first that fits the whole text wins.
// Slashed dates with the year last are read month first, so "3/4/2024" is March 4. "Fri, 5 Jan
// 2024 10:00:00 GMT" fits the last date form with " H:m:s K".
std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    const std::string trimmed = Strings::Trim(text);
    for (const std::string date : {"yyyy-M-d", "M/d/yyyy", "yyyy/M/d", "ddd, d MMM yyyy"}) {
        for (const char* time : {"TH:m:s.FK", "", " H:m:s.FK", " H:m:s K", "TH:mK", " H:mK", " h:m:s tt"}) {
            if (const auto parsed = TryParseExact(trimmed, date + time)) {
                return parsed;
            }
        }
    }
    return std::nullopt;
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern) {
    TimeReader reader(text);
    return reader.Read(ExpandDatePattern(pattern)) ? reader.Date() : std::nullopt;
}

Json DateTime::WriteJson(const JsonOptions&) const {
    return ToString(IsoPattern);
}

// A date written with "Z" stays UTC, while one with a numeric offset becomes local time. This
// mirrors WriteJson, where K writes "Z" for UTC and an offset for local times, so the kind
// survives a round trip.
void DateTime::ReadJson(const Json& json, const JsonOptions&) {
    const std::string text = json.AsString();
    const auto parsed = TryParse(text);
    if (!parsed) {
        // Has to leave by an exception, since the lines below read the parsed value.
        json.ThrowMismatch("a date");
    }
    const bool hasOffset = parsed->Kind() == DateTimeKind::Utc && !text.ends_with('Z');
    *this = hasOffset ? parsed->ToLocalTime() : *parsed;
}

// A custom pattern gets the absolute value, and its caller must add any sign. The default form
// adds the sign itself and calls back with a built pattern, showing days and fraction only when
// they are not zero: minus 26 hours gives "-1.02:00:00".
std::string TimeSpan::ToString(std::string_view pattern) const {
    if (!pattern.empty() && pattern != "c") {
        return WritePicture(Abs(), pattern);
    }
    return (_ticks < 0 ? "-" : "") + ToString(fmt::format("{}hh:mm:ss{}", Days() != 0 ? "d." : "",
                                                          _ticks % TicksPerSecond != 0 ? ".fffffff" : ""));
}

// The minus sign is taken off first and applied to the whole span. Order and full matching settle
// the meaning: "1:30" is hours and minutes, "1.02:03:04" starts with days, and a bare "5" is five
// days. The patterns go straight to the reader, so "d" is not expanded as a date shorthand.
std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    const std::string trimmed = Strings::Trim(text);
    const bool isNegative = trimmed.starts_with('-');
    for (const char* pattern : {"h:m:s.F", "d.h:m:s.F", "h:m", "d.h:m", "d"}) {
        TimeReader reader(std::string_view(trimmed).substr(isNegative ? 1 : 0));
        if (const auto span = reader.Read(pattern) ? reader.Span() : std::nullopt) {
            return isNegative ? -*span : *span;
        }
    }
    return std::nullopt;
}

Json TimeSpan::WriteJson(const JsonOptions&) const {
    return ToString();
}

void TimeSpan::ReadJson(const Json& json, const JsonOptions&) {
    const auto parsed = TryParse(json.AsString());
    if (!parsed) {
        json.ThrowMismatch("a time span");
    }
    *this = *parsed;
}

} // namespace Corvel
