/*
 * Reads the battery's temperature from the kernel's files and turns numeric thermal states into
 * names. It keeps no state, so each call looks at the files afresh.
 */
#include "qa/testlab/TestLabThermalProvider.h"

#include "engine/platform/Files.h"

#include <array>
#include <charconv>

namespace Corvel {
namespace {

// The kernel reports a battery's temperature in tenths of a degree.
constexpr float TenthsPerDegree = 10.f;
// Tried in this order; the first file that yields a number wins.
constexpr std::array<const char*, 2> BatteryTemperatureFiles{"/sys/class/power_supply/BAT0/temp",
                                                             "/sys/class/power_supply/BAT1/temp"};

} // namespace

float TestLabThermalProvider::GetBatteryTemperature() {
    for (const char* file : BatteryTemperatureFiles) {
        try {
            const std::optional<std::string> text = Files::ReadIfExists(file);
            int tenths = 0;
            // Parsing stops at the first character that is not a digit, so a trailing line break
            // does no harm: "315" and a line break give 315, or 31.5 degrees. Text without a
            // leading number moves on to the next file.
            if (text && std::from_chars(text->data(), text->data() + text->size(), tenths).ec == std::errc()) {
                return static_cast<float>(tenths) / TenthsPerDegree;
            }
        } catch (const FileError&) {
            // Read again at the next sample.
        }
    }
    return -1.f;
}

std::string_view TestLabThermalProvider::ThermalStatusToString(int status) {
    constexpr std::array<std::string_view, 7> Names{"None",     "Light",     "Moderate", "Severe",
                                                    "Critical", "Emergency", "Shutdown"};
    // The range check comes before the lookup, so -1 gives "Unavailable" while 3 gives "Severe".
    return status >= 0 && status < static_cast<int>(Names.size()) ? Names[status] : "Unavailable";
}

} // namespace Corvel
