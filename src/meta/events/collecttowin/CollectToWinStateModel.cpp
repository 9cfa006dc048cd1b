/*
 * Works out bar fractions from 0 to 1 and the milestones due for claiming, from the snapshot's
 * counts and its borrowed milestone list. The list must be in rising order of Requirement, since
 * the progress functions take each entry to follow the one before.
 */
#include "meta/events/collecttowin/CollectToWinStateModel.h"

#include "meta/events/collecttowin/CollectToWinDataModel.h"

#include <algorithm>

namespace Corvel {

float CollectToWinStateModel::ProgressOf(const std::vector<CollectToWinMilestoneModel>& milestones, int count) {
    if (milestones.empty()) {
        return 0.f;
    }
    float sum = 0.f;
    int previous = 0;
    for (const CollectToWinMilestoneModel& milestone : milestones) {
        // A span of zero or less counts as full, which also avoids a division by zero.
        const int span = milestone.Requirement - previous;
        const float part =
            span <= 0 ? 1.f : std::clamp(static_cast<float>(count - previous) / static_cast<float>(span), 0.f, 1.f);
        // With requirements 10 and 30, a count of 20 gives 1 for the first part and 10 / 20 for
        // the second, so 1.5 / 2 = 0.75.
        sum += part;
        if (part < 1.f) {
            return sum / static_cast<float>(milestones.size());
        }
        previous = milestone.Requirement;
    }
    return 1.f;
}

float CollectToWinStateModel::ClaimProgressOf(const std::vector<CollectToWinMilestoneModel>& milestones, int count,
                                              int lastClaimedRequirement) {
    const auto next = std::ranges::find_if(
        milestones, [=](const auto& milestone) { return milestone.Requirement > lastClaimedRequirement; });
    if (next == milestones.end()) {
        return 1.f;
    }
    // Measured from 0, not from the last claim: 20 of 30 gives 0.67 even after 10 was claimed.
    return std::clamp(static_cast<float>(count) / static_cast<float>(next->Requirement), 0.f, 1.f);
}

float CollectToWinStateModel::ClaimProgress() const {
    return ClaimProgressOf(*milestones, collectibleCount, _dataModel->LastClaimedMilestoneCollectibleCount());
}

std::vector<CollectToWinMilestoneModel*> CollectToWinStateModel::ClaimableMilestones() const {
    std::vector<CollectToWinMilestoneModel*> claimable;
    for (CollectToWinMilestoneModel& milestone : *milestones) {
        if (milestone.Requirement <= collectibleCount && !milestone.IsClaimed) {
            // The pointers lead into the borrowed vector and hold only until it is resized.
            claimable.push_back(&milestone);
        }
    }
    return claimable;
}

void CollectToWinStateModel::SaveLastSeenCollectibleCount() const {
    _dataModel->SetLastSeenCollectibleCount(collectibleCount);
    _dataModel->Save();
}

} // namespace Corvel
