/*
 * Keeps one parsed schedule per distinct expression for the rest of the run, and asks it for the
 * last occurrence in a window that ends at the given time. An expression that fails to parse
 * throws before it is stored, so the next call parses it again.
 */
#include "utils/CronTabUtility.h"

#include "engine/data/CronSchedule.h"

#include <array>
#include <map>
#include <stdexcept>

namespace Corvel {
namespace {

const CronSchedule& CachedSchedule(const std::string& expression) {
    static std::map<std::string, CronSchedule> cachedCrons;
    if (!cachedCrons.contains(expression)) {
        cachedCrons.emplace(expression, CronSchedule::Parse(expression));
    }
    // Map nodes do not move, so this reference stays valid as other expressions are added.
    return cachedCrons.at(expression);
}

} // namespace

DateTime CronTabUtility::GetLastDateFromCron(DateTime currentTime, const std::string& crontabExpression,
                                             int frequency) {
    // The longest day, week, month and year.
    constexpr std::array LookBackDays = {1, 7, 31, 366};
    const CronSchedule& schedule = CachedSchedule(crontabExpression);
    if (frequency >= 0 && frequency < std::ssize(LookBackDays)) {
        // A frequency of 1 starts the window 7 days back. One outside 0 to 3 skips the search and
        // ends in the same exception as an empty window.
        const DateTime start = currentTime.AddDays(-LookBackDays[static_cast<std::size_t>(frequency)]);
        if (const auto last = schedule.LastBetween(start, currentTime)) {
            return *last;
        }
    }
    throw std::runtime_error("The schedule '" + crontabExpression + "' has no occurrence within its period");
}

} // namespace Corvel
