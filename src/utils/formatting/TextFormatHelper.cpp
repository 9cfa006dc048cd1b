/*
 * Turns counts and time spans into localised text. Spans are built segment by segment in a string
 * buffer, each segment being a number followed by a unit name from a cache that is kept per
 * language. The overload that returns a new string wraps the one that fills the caller's buffer.
 */
#include "utils/formatting/TextFormatHelper.h"

#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/NumberText.h"

#include <fmt/format.h>

#include <map>

namespace Corvel {
namespace {

// The count goes in twice: as a number for the translation, and as text for the named parameter.
std::string CountInWords(const std::string& term, std::string_view parameter, int count) {
    return Localization::TranslateCount(term, count, {{parameter, std::to_string(count)}});
}

} // namespace

std::string TextFormatHelper::FormatNumberToK(int number) {
    constexpr int Thousand = 1000;
    // Negative numbers take this branch too and are written in full.
    if (number < Thousand) {
        return std::to_string(number);
    }
    return NumberText::Compact(number, 1);
}

std::string TextFormatHelper::HoursCountString(TimeSpan time) {
    const std::string days = CountInWords("Full_days", "TIMER_DAYS", time.Days());
    // Zero hours are left out, even when the days are zero as well, so a span under an hour reads
    // as zero days.
    if (time.Hours() == 0) {
        return days;
    }
    const std::string hours = CountInWords("Full_hours", "TIMER_HOURS", time.Hours());
    return time.Days() == 0 ? hours : days + " " + hours;
}

std::string TextFormatHelper::TimeSpanToString(TimeSpan time, int segmentsLimit, bool monospaced, bool shortFormat) {
    std::string text;
    TimeSpanToString(text, time, segmentsLimit, monospaced, shortFormat);
    return text;
}

const std::string& TextFormatHelper::TimeSpanToString(std::string& builder, TimeSpan time, int segmentsLimit,
                                                      bool monospaced, bool shortFormat) {
    struct Segment {
        std::int64_t UnitTicks;
        int Value;
        std::string_view Term;
    };
    const Segment segments[] = {
        {TimeSpan::TicksPerDay, time.Days(), "Abbreviation_days"},
        {TimeSpan::TicksPerHour, time.Hours(), "Abbreviation_hours"},
        {TimeSpan::TicksPerMinute, time.Minutes(), "Abbreviation_minutes"},
        {TimeSpan::TicksPerSecond, time.Seconds(), "Abbreviation_seconds"},
    };
    builder.clear();
    int remaining = segmentsLimit > 0 ? segmentsLimit : 2;
    for (const Segment& segment : segments) {
        // The whole span is compared, not the unit's own value, so zeros after the first shown
        // unit stay: 1 day and 5 minutes gives "01d 00h" with two segments, while 45 seconds
        // starts at the seconds.
        if (remaining > 0 && time.Ticks() >= segment.UnitTicks) {
            AddSegment(builder, segment.Value, segment.Term, shortFormat, monospaced);
            --remaining;
        }
    }
    return builder;
}

void TextFormatHelper::AddSegment(std::string& builder, int value, std::string_view abbreviation, bool shortFormat,
                                  bool monospaced) {
    // An empty builder marks the first segment, so text already in the buffer brings a leading
    // space.
    builder += builder.empty() ? "" : " ";
    builder += monospaced ? "<mspace=0.7em>" : "";
    // The width is the minimum number of digits: 5 becomes "05", or "5" in the short format, and
    // 12 is the same in both.
    fmt::format_to(std::back_inserter(builder), "{:0{}}", value, shortFormat ? 1 : 2);
    builder += monospaced ? "</mspace>" : "";
    builder += GetNotation(abbreviation);
}

const std::string& TextFormatHelper::GetNotation(std::string_view abbreviation) {
    // Map entries do not move when others are added, so the returned references stay valid. The
    // transparent comparison finds a term without building a string.
    static std::map<std::string, std::map<std::string, std::string, std::less<>>> cachedNotations;
    auto& notations = cachedNotations[Localization::CurrentLanguage()];
    if (const auto cached = notations.find(abbreviation); cached != notations.end()) {
        return cached->second;
    }
    return notations.emplace(abbreviation, Localization::Translate(abbreviation)).first->second;
}

void TextFormatHelper::ApplyRightToLeftText(Label& target, std::string_view text) {
    target.SetRightToLeft(true);
    target.SetText(text);
}

} // namespace Corvel
