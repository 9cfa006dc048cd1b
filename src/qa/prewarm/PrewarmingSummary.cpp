/*
 * Gathers counts per label during a prewarm run and turns them into the text that ShaderPrewarmer
 * logs. Group finds or adds a label's counters, and Describe lists the groups and then the totals.
 */
#include "qa/prewarm/PrewarmingSummary.h"

#include "engine/data/FormatText.h"

#include <algorithm>

namespace Corvel {

namespace {

std::string DescribeGroup(const PrewarmEntrySummary& group) {
    // A group that loaded nothing gets no line, yet Describe still adds its invalid and failed
    // counts to the totals.
    if (group.LoadedCount == 0) {
        return {};
    }
    std::string line = FormatText("- {0}: {1} material(s)", group.Label, group.LoadedCount);
    if (group.InvalidCount > 0 || group.FailedCount > 0) {
        line += FormatText(" ({0} invalid, {1} failed)", group.InvalidCount, group.FailedCount);
    }
    return line + '\n';
}

} // namespace

PrewarmEntrySummary& PrewarmingSummary::Group(const std::string& label) {
    const auto found = std::ranges::find(Entries, label, &PrewarmEntrySummary::Label);
    // Adding an entry can move the vector's storage, so a reference from an earlier call must not
    // be used after a call with a new label.
    return found != Entries.end() ? *found : Entries.emplace_back(PrewarmEntrySummary{.Label = label});
}

std::string PrewarmingSummary::Describe() const {
    std::string groups;
    int invalid = 0;
    int failed = 0;
    for (const PrewarmEntrySummary& group : Entries) {
        groups += DescribeGroup(group);
        invalid += group.InvalidCount;
        failed += group.FailedCount;
    }

    std::string text = "[ShaderPrewarmer] Prewarming summary\nFlags: LogPrewarming=True\nGroups prewarmed:\n";
    text += groups.empty() ? "- none\n" : groups;
    text += FormatText("Loading batches: {0}, time: {1:F3}s\n", LoadingBatchCount, LoadingSeconds);
    text += FormatText("Prewarming passes: {0}, time: {1:F3}s\n", PrewarmingPassCount, PrewarmingSeconds);
    text += FormatText("Invalid materials: {0}, failed materials: {1}\n", invalid, failed);
    text += FormatText("Total loading + prewarming time: {0:F3}s\n", LoadingSeconds + PrewarmingSeconds);
    text += FormatText("Prewarm method elapsed time: {0:F3}s\n", RunElapsedSeconds);
    return text;
}

} // namespace Corvel
