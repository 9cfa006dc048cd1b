/*
 * Gathers the timings of named sections in two stages. Record, called directly or by a
 * ProfilerMetric's destructor, adds to the sums of the open frame; EndFrame then moves those sums
 * into the sample windows, whose averages Sorted ranks by. One mutex guards the map throughout.
 */
#include "online/views/profiler/ProfilerMetrics.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace Corvel {

void SampleWindow::Add(double value, int capacity) {
    _samples.push_back(value);
    // Loops because a capacity smaller than last time can leave several values too many. Anything
    // below 1 counts as 1, so the value just added stays.
    while (std::ssize(_samples) > std::max(capacity, 1)) {
        _samples.pop_front();
    }
}

double SampleWindow::Average() const {
    return IsEmpty() ? 0.0
                     : std::accumulate(_samples.begin(), _samples.end(), 0.0) / static_cast<double>(_samples.size());
}

double SampleWindow::Min() const {
    return IsEmpty() ? 0.0 : std::ranges::min(_samples);
}

double SampleWindow::Max() const {
    return IsEmpty() ? 0.0 : std::ranges::max(_samples);
}

void ProfilerMetrics::Record(std::string_view name, double milliseconds) {
    const std::lock_guard lock(_mutex);
    auto found = _aggregates.find(name);
    if (found == _aggregates.end()) {
        found = _aggregates.emplace(name, CustomMetricAggregate{.Name = std::string(name)}).first;
    }
    found->second.CurrentFrameMs += milliseconds;
    ++found->second.CurrentFrameCalls;
}

void ProfilerMetrics::EndFrame(int window) {
    const std::lock_guard lock(_mutex);
    for (auto& [name, aggregate] : _aggregates) {
        // Two calls of 1.5 ms become one total of 3.0 and a call count of 2. A section that did
        // not run adds no sample, so its averages cover just the frames that ran it.
        if (aggregate.CurrentFrameCalls > 0) {
            aggregate.Totals.Add(std::exchange(aggregate.CurrentFrameMs, 0.0), window);
            aggregate.Calls.Add(std::exchange(aggregate.CurrentFrameCalls, 0), window);
        }
    }
}

void ProfilerMetrics::Clear() {
    const std::lock_guard lock(_mutex);
    _aggregates.clear();
}

std::vector<CustomMetricAggregate> ProfilerMetrics::Sorted() const {
    const std::lock_guard lock(_mutex);
    std::vector<CustomMetricAggregate> sorted;
    for (const auto& [name, aggregate] : _aggregates) {
        sorted.push_back(aggregate);
    }
    // Equal averages keep the map's order by name.
    std::ranges::stable_sort(sorted, std::greater(), [](const auto& aggregate) { return aggregate.Totals.Average(); });
    return sorted;
}

ProfilerMetric::~ProfilerMetric() {
    _metrics.Record(_name,
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count());
}

} // namespace Corvel
