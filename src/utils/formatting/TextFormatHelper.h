#pragma once

#include "engine/data/TimeSpan.h"

#include <string>
#include <string_view>

namespace Corvel {

class Label;

/// Numbers and spans of time as the player reads them.
class TextFormatHelper {
public:
    /// "999", "1.3K", "1,3 тыс.": thousands and more in the language's short form.
    static std::string FormatNumberToK(int number);
    /// "2 days 1 hour": whole days and hours, in full words.
    static std::string HoursCountString(TimeSpan time);

    /// "01d 05h": the largest units, at most `segmentsLimit` of them (0 stands for 2). The short format has no
    /// leading zeros. Empty below one second.
    static std::string TimeSpanToString(TimeSpan time, int segmentsLimit = 2, bool monospaced = false,
                                        bool shortFormat = false);
    /// The same into the caller's buffer, for labels that are formatted every frame.
    static const std::string& TimeSpanToString(std::string& builder, TimeSpan time, int segmentsLimit = 2,
                                               bool monospaced = false, bool shortFormat = false);
    static void AddSegment(std::string& builder, int value, std::string_view abbreviation, bool shortFormat,
                           bool monospaced);
    /// The translation of a unit's term, cached for each language.
    static const std::string& GetNotation(std::string_view abbreviation);

    /// Shows a text of a right-to-left language. Labels order the letters and lines themselves, so a text is never
    /// reversed beforehand.
    static void ApplyRightToLeftText(Label& target, std::string_view text);
};

} // namespace Corvel
