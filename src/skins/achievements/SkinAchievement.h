/*
 * Measures progress on a counter against a whole-number objective and ties the result to a skin.
 * The base builds validity, progress text and percentage on the virtual GetCurrentState, while
 * each kind in SkinAchievementKinds names its counter in GetRealCurrentState and brings its own
 * OnValidation. A kind overrides the comparison or the text only where its counter has another
 * unit or meaning, such as scores in hundredths of a percent or a rank that must match exactly.
 */
#pragma once

#include "skins/achievements/AchievementManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class SkinController;
class SkinModel;

/// An objective over the game's counters that unlocks a skin once it is met. Validation is kept for good.
class SkinAchievement {
public:
    /// The validation key, by achievement id.
    static constexpr std::string_view KEY_ACHIEVEMENT_VALIDATED = "{0}_v";

    // The parameters bear the members' names, so each std::move here takes from the parameter.
    // keysString is not set and starts out empty.
    SkinAchievement(std::string achievementId, Handle<SkinModel> unlockableSkin, std::string description, int objective,
                    std::vector<AchievementKeys> keysToUse)
        : achievementId(std::move(achievementId)),
          unlockableSkin(std::move(unlockableSkin)),
          description(std::move(description)),
          objective(objective),
          keysToUse(std::move(keysToUse)) {}
    // Virtual, so that a kind can be destroyed through a pointer to the base.
    virtual ~SkinAchievement() = default;

    static Handle<Corvel::AchievementManager> GetAchievementManager();
    static Handle<Corvel::SkinController> GetSkinController();

    const std::string& AchievementId() const { return achievementId; }
    const Handle<SkinModel>& UnlockableSkin() const { return unlockableSkin; }
    int Objective() const { return objective; }
    // Takes effect the next time IsValid or GetPercent reads it; nothing is validated or withdrawn
    // here.
    void SetObjective(int value) { objective = value; }
    const std::vector<std::string>& KeysString() const { return keysString; }

    virtual int GetCurrentState() const;
    // The base reads no counter: a kind that did not override this would report 1 whatever the
    // player did.
    virtual int GetRealCurrentState() const { return 1; }
    virtual std::string GetStringCurrentState() const { return std::to_string(GetCurrentState()); }
    virtual std::string GetDescription() const;
    // Reaching the objective is enough: with an objective of 10, a state of 10 passes and 9 does
    // not.
    virtual bool IsValid() const { return GetCurrentState() >= objective; }
    // A share rather than a number out of 100, and not capped: 5 of 10 gives 0.5, 15 of 10 gives
    // 1.5. The casts come before the division, since whole numbers would give 0 right up to the
    // objective.
    virtual float GetPercent() const { return static_cast<float>(GetCurrentState()) / static_cast<float>(objective); }
    virtual void OnValidation();
    virtual bool IsBRAchievement() const { return false; }

    void Initialize();
    void SetKeysToUse();
    void SetListener();
    void DeleteListener();
    bool IsValidated() const;
    void Validate();
    void CheckValidation() const;

protected:
    /// The counter that a kind reads.
    int Counter(AchievementKeys key) const;
    void UnlockWithSource(const std::string& unlockSource) const;
    std::string ValidationKey() const;

    std::string achievementId;
    Handle<SkinModel> unlockableSkin;
    std::string description;
    /// -1 marks one that is never checked.
    int objective = 0;
    std::vector<AchievementKeys> keysToUse;
    std::vector<std::string> keysString;
};

/// The kinds of skin achievement, each over its own counter.
namespace SkinAchievementKinds {

class ConsecutiveDays final : public SkinAchievement {
public:
    using SkinAchievement::SkinAchievement;
    int GetRealCurrentState() const override { return Counter(AchievementKeys::ConsecutiveDays); }
    std::string GetStringCurrentState() const override;
    std::string GetDescription() const override;
    void OnValidation() override;
};

class KillXPlayer final : public SkinAchievement {
public:
    using SkinAchievement::SkinAchievement;
    int GetRealCurrentState() const override { return Counter(AchievementKeys::Kill); }
    void OnValidation() override;
};

class Kingslayer final : public SkinAchievement {
public:
    using SkinAchievement::SkinAchievement;
    int GetRealCurrentState() const override { return Counter(AchievementKeys::Kingslayer); }
    void OnValidation() override;
};

/// Scores are percent times 100, so the objective is in percent.
class MapXpc : public SkinAchievement {
public:
    using SkinAchievement::SkinAchievement;
    int GetRealCurrentState() const override { return Counter(AchievementKeys::GameScore); }
    std::string GetStringCurrentState() const override;
    // An objective of 75 is met from a score of 7500 on.
    bool IsValid() const override { return GetCurrentState() >= objective * 100; }
    float GetPercent() const override;
    void OnValidation() override;
};

class Multikill final : public SkinAchievement {
public:
    using SkinAchievement::SkinAchievement;
    int GetRealCurrentState() const override { return Counter(AchievementKeys::Multikill); }
    // Shows the counter itself, whereas IsValid and GetPercent go by GetCurrentState.
    std::string GetStringCurrentState() const override { return std::to_string(GetRealCurrentState()); }
    void OnValidation() override;
};

// Swaps the counter and the validation step only. The factor of 100, the text and the percentage
// come from MapXpc, which is why that class is not final.
class PacificMapXpc final : public MapXpc {
public:
    using MapXpc::MapXpc;
    int GetRealCurrentState() const override { return Counter(AchievementKeys::PacificScore); }
    void OnValidation() override;
};

class PlayerRanking final : public SkinAchievement {
public:
    using SkinAchievement::SkinAchievement;
    int GetRealCurrentState() const override { return Counter(AchievementKeys::PlayerRank); }
    // Only the exact rank counts: for an objective of 3, ranks 2 and 4 both fail, where the base's
    // comparison would let 4 pass.
    bool IsValid() const override { return GetCurrentState() == objective; }
    void OnValidation() override;
};

class Revive final : public SkinAchievement {
public:
    using SkinAchievement::SkinAchievement;
    int GetRealCurrentState() const override { return Counter(AchievementKeys::Revive); }
    void OnValidation() override;
};

class TimeOutsideZone final : public SkinAchievement {
public:
    using SkinAchievement::SkinAchievement;
    int GetRealCurrentState() const override { return Counter(AchievementKeys::SecondsOutsideZone); }
    std::string GetStringCurrentState() const override { return std::to_string(GetRealCurrentState()) + "s"; }
    void OnValidation() override;
};

} // namespace SkinAchievementKinds

} // namespace Corvel
