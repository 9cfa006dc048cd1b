#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Corvel {

/// The latest few values of a figure.
class SampleWindow {
public:
    /// Drops the oldest values beyond `capacity`.
    void Add(double value, int capacity);

    bool IsEmpty() const { return _samples.empty(); }
    // These are zero while there are no values.
    double Last() const { return IsEmpty() ? 0.0 : _samples.back(); }
    double Average() const;
    double Min() const;
    double Max() const;

private:
    std::deque<double> _samples;
};

/// The time that one named section of code took in each of the latest frames that ran it.
struct CustomMetricAggregate {
    std::string Name;
    SampleWindow Totals;
    SampleWindow Calls;
    double CurrentFrameMs = 0.0;
    int CurrentFrameCalls = 0;
};

/// Collects the timings of named sections. Any thread may record one.
class ProfilerMetrics {
public:
    void Record(std::string_view name, double milliseconds);
    /// Closes the frame's totals, keeping `window` frames of each.
    void EndFrame(int window);
    void Clear();
    /// The dearest first.
    std::vector<CustomMetricAggregate> Sorted() const;

private:
    mutable std::mutex _mutex;
    std::map<std::string, CustomMetricAggregate, std::less<>> _aggregates;
};

/// Records the time from its construction to its destruction.
class [[nodiscard]] ProfilerMetric {
public:
    ProfilerMetric(ProfilerMetrics& metrics, std::string name) : _metrics(metrics), _name(std::move(name)) {}
    ProfilerMetric(const ProfilerMetric&) = delete;
    ProfilerMetric& operator=(const ProfilerMetric&) = delete;
    ~ProfilerMetric();

private:
    ProfilerMetrics& _metrics;
    std::string _name;
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

} // namespace Corvel
