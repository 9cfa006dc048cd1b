#pragma once

#include "engine/data/DateTime.h"

#include <string>

namespace Corvel {

/// Finds when a repeating schedule last fired.
class CronTabUtility {
public:
    /// The last occurrence up to and including `currentTime`, looking back a day, a week, a month or a year for a
    /// `frequency` of 0 to 3. Throws `FormatError` for a bad expression and `std::runtime_error` when there is none.
    static DateTime GetLastDateFromCron(DateTime currentTime, const std::string& crontabExpression, int frequency = 0);
};

} // namespace Corvel
