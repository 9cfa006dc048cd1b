#pragma once

#include "engine/data/DateTime.h"
#include "engine/object/Object.h"
#include "meta/events/collecttowin/CollectToWinModels.h"

#include <vector>

namespace Corvel {

class CollectToWinDataModel;
class Spawnee;

/// A snapshot of the running instance, taken anew for each view that asks.
struct CollectToWinStateModel {
    std::vector<CollectToWinMilestoneModel>* milestones = nullptr;
    DateTime endDate;
    int collectibleCount = 0;
    int lastSeenCollectibleCount = 0;
    const CollectToWinCollectibleModel* collectibleModel = nullptr;
    const CollectToWinThemeModel* themeModel = nullptr;
    Ref<Spawnee> spawneeModel;
    CollectToWinDataModel* _dataModel = nullptr;

    /// How full the screen's bar is for a count: one equal part per milestone, each over its own span of counts.
    static float ProgressOf(const std::vector<CollectToWinMilestoneModel>& milestones, int count);
    /// The count over the whole requirement of the next milestone to claim, or 1 when none is left.
    static float ClaimProgressOf(const std::vector<CollectToWinMilestoneModel>& milestones, int count,
                                 int lastClaimedRequirement);

    float TotalProgress() const { return ProgressOf(*milestones, collectibleCount); }
    float LastTotalProgress() const { return ProgressOf(*milestones, lastSeenCollectibleCount); }
    float ClaimProgress() const;
    /// Reached, and not yet claimed, in order.
    std::vector<CollectToWinMilestoneModel*> ClaimableMilestones() const;
    bool HasClaimableMilestones() const { return !ClaimableMilestones().empty(); }
    void SaveLastSeenCollectibleCount() const;
};

} // namespace Corvel
