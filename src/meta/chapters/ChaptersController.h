#pragma once

#include "core/services/IService.h"
#include "core/services/ServiceController.h"
#include "economy/CurrencyAmount.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class GameplayMilestonesPrize;
class SkinModel;

enum class ProgressionMode { World = 0, Chapter = 1 };

/// The next milestone of a season's match, and what is missing to reach it.
struct ReviveMilestoneHint {
    bool IsKillMilestone = false;
    int Remaining = 0;
};

/// The seasonal road of levels, beside the world map.
// TODO(meta/chapters): everything but what the match calls
class ChaptersController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    Event<ProgressionMode> MainMenuSwapped;
    Event<int> KillsReachedCurrencyThreshold;
    Event<bool> ChapterSceneToggled;

    static bool ShouldShowOldMenu() { return true; }
    static bool Enabled() { return false; }
    static bool Unlocked() { return false; }
    static bool CurrentlyOldHome() { return true; }
    static bool ShouldShowHomeRv() { return true; }
    /// `World` while there is no controller.
    static ProgressionMode CurrentMode() {
        const Handle<ChaptersController> chapters = ServiceController::TryGet<ChaptersController>();
        return chapters ? chapters->GetProgressionMode() : ProgressionMode::World;
    }
    int Level() const { return 0; }
    // TODO(meta/chapters): the name of the current season
    std::string SeasonName() const { return {}; }
    std::optional<ReviveMilestoneHint> TryGetClosestReviveMilestoneHint(float /*paint*/, int /*kills*/) const {
        return std::nullopt;
    }
    ProgressionMode GetProgressionMode() const { return ProgressionMode::World; }
    void AppendReachedSkins(std::vector<Handle<SkinModel>>&) const {}
    void AppendAllSkins(std::vector<Handle<SkinModel>>&) const {}
    void AppendUnreachedSkinsIds(std::vector<std::string>&) const {}
    void GetChaptersMilestones(std::vector<Ref<GameplayMilestonesPrize>>& /*output*/) const {}
    void SwapToMode(ProgressionMode) {}
    int EarnedCurrency(int /*killCount*/, int /*step*/) const { return 0; }
    void BroadcastIngameCurrencyReached(int /*amount*/) {}
    int CurrentLevelShapeIndex() const { return 0; }
    // TODO(meta/chapters): how many daily missions of a day pay season currency, and that payment
    int AmountMissions() const { return 0; }
    CurrencyAmount MissionTap() const { return {Currency::PNT_CHPT_1, 1}; }
    // TODO(meta/chapters): which weekly mission slots pay season currency
    bool ShouldRewardChapterCurrency(int /*dayIndex*/, int /*slot*/) const { return false; }
};

} // namespace Corvel
