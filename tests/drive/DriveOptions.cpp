/*
 * Turns the name and value pairs of the command line into a DriveOptions, and throws DriveError at
 * the first pair it cannot use. Sizes, dates, numbers and the fixed choices are checked here.
 * Cohort names, overlays and the data folder pass through as written, so a wrong one shows up only
 * when the driver starts.
 */
#include "drive/DriveOptions.h"

#include "drive/Words.h"

namespace Corvel {
namespace {

constexpr int LongestSide = 4096;

// A side that is missing or unreadable counts as 0 and fails the range check, so "540" and "540x"
// are refused just as "0x960" is.
Vector2Int ReadSize(std::string_view text) {
    const std::size_t cross = text.find('x');
    const int width = TryReadNumber<int>(text.substr(0, cross)).value_or(0);
    const int height = cross == std::string_view::npos ? 0 : TryReadNumber<int>(text.substr(cross + 1)).value_or(0);
    if (std::min(width, height) < 1 || std::max(width, height) > LongestSide) {
        throw DriveError(fmt::format("'{}' is not a size such as 540x960", text));
    }
    return {width, height};
}

DateTime ReadDate(std::string_view text) {
    const auto date = DateTime::TryParse(text);
    if (!date) {
        throw DriveError(fmt::format("'{}' is not a date such as 2027-01-04T10:00:00", text));
    }
    // The clock is later set from this date's ticks, so a local time has to become UTC here.
    return date->Kind() == DateTimeKind::Local ? date->ToUniversalTime() : *date;
}

} // namespace

DriveOptions DriveOptions::Parse(std::span<const std::string> arguments) {
    DriveOptions options;
    // Steps by two, so a name in the last place has no value.
    for (std::size_t index = 0; index < arguments.size(); index += 2) {
        const std::string& name = arguments[index];
        if (index + 1 == arguments.size()) {
            throw DriveError(fmt::format("'{}' has no value", name));
        }
        const std::string& value = arguments[index + 1];
        if (name == "--data") {
            options.data = value;
        } else if (name == "--config") {
            options.overlays.emplace_back(value);
        } else if (name == "--cohort") {
            options.cohort = value;
        } else if (name == "--seed") {
            options.seed = ReadNumber<std::uint64_t>(value);
        } else if (name == "--date") {
            options.date = ReadDate(value);
        } else if (name == "--size") {
            options.size = ReadSize(value);
        } else if (name == "--notifications" && (value == "allowed" || value == "ask")) {
            options.notificationsAllowed = value == "allowed";
        } else if (name == "--tier" && (value == "High" || value == "Mid" || value == "Low" || value == "machine")) {
            options.tier = value;
        } else {
            throw DriveError(fmt::format("unknown option '{}'", name));
        }
    }
    return options;
}

} // namespace Corvel
