/*
 * Keeps loading times as a JSON list of integers under one storage key. The other methods read the
 * list anew through GetAll, and Append writes it back whole, so nothing is cached between calls.
 * Exceptions from parsing or saving are logged and not passed on.
 */
#include "qa/performance/LoadingTimeHistory.h"

#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/FormatText.h"
#include "engine/data/JsonSerializer.h"

#include <numeric>

namespace Corvel {

namespace {

constexpr std::string_view StorageKey = "Corvel.Performance.LoadingTimeHistory";
constexpr size_t MaxEntries = 10;

} // namespace

std::vector<int> LoadingTimeHistory::GetAll() {
    const std::string stored = VandorStorage::GetString(StorageKey);
    if (stored.empty()) {
        return {};
    }
    try {
        return JsonSerializer::Deserialize<std::vector<int>>(stored);
    } catch (const std::exception& failure) {
        VandorLogger::LogError(FormatText("Failed to read loading time history: {0}", failure.what()));
        return {};
    }
}

int LoadingTimeHistory::FirstMs() {
    const std::vector<int> times = GetAll();
    return times.empty() ? NoTime : times.front();
}

int LoadingTimeHistory::SecondPlusAverageMs() {
    const std::vector<int> times = GetAll();
    if (times.size() < 2) {
        return NoTime;
    }
    // The first time is left out: 900, 400, 500, 601 gives 1501 / 3 = 500, the fraction dropped.
    // The 64-bit start value keeps the sum from overflowing an int.
    return static_cast<int>(std::accumulate(times.begin() + 1, times.end(), int64_t{0}) / (std::ssize(times) - 1));
}

void LoadingTimeHistory::Append(int loadingMs) {
    std::vector<int> times = GetAll();
    times.push_back(loadingMs);
    if (times.size() > MaxEntries) {
        // The second entry goes, not the first, so the very first time survives when an eleventh
        // is added.
        times.erase(times.begin() + 1);
    }
    try {
        VandorStorage::SetString(StorageKey, JsonSerializer::Serialize(times));
    } catch (const std::exception& failure) {
        VandorLogger::LogError(FormatText("Failed to save loading time history: {0}", failure.what()));
    }
}

} // namespace Corvel
