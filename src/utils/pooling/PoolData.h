#pragma once

#include <map>
#include <string>
#include <vector>

namespace Corvel {

/// The sizes that a variant was configured with.
struct PoolSetupData {
    int InitialSize = 0;
    int Increment = 0;
    int GrowCap = 0;
    int PoolCap = 0;
};

/// How full a variant was when it was sampled.
struct PoolCapacityData {
    int InactiveCount = 0;
    int ActiveCount = 0;
    int TotalCount = 0;
    int UsagePercent = 0;
};

/// The most that a variant ever held.
struct PoolStatisticsData {
    int MaxActiveCount = 0;
    int MaxTotalCount = 0;
};

/// The share of the time in which so many instances were handed out.
struct HistogramEntry {
    int ActiveCount = 0;
    int UsagePercent = 0;
};

/// How long a variant spent at each number of handed-out instances.
struct PoolHistogramData {
    int MaxIndex = -1;
    float TotalTime = 0.f;
    std::map<int, float> UsageTime;
    std::vector<HistogramEntry> Histogram;
};

/// The usage of one variant.
struct PoolVariantData {
    std::string Name;
    std::string Cohort;
    std::string TemplateName;
    PoolSetupData Setup;
    PoolCapacityData Capacity;
    PoolStatisticsData Statistics;
    PoolHistogramData Histogram;
};

/// The usage of one pool, for a tool that tunes the sizes. The running game neither fills nor reads it.
struct PoolData {
    std::string Name;
    bool IsEnabled = false;
    std::vector<PoolVariantData> Variants;
};

} // namespace Corvel
