#pragma once

#include "engine/object/Object.h"
#include "engine/tween/Tween.h"

#include <map>

namespace Corvel {

/// How fast one player moves and turns. Features that know nothing of each other each ease a multiplier in and out.
class PlayerSpeedModel final : public Object {
public:
    static constexpr int NoMultiplier = -1;

    PlayerSpeedModel(float baseLinearSpeed, float baseAngularSpeed, float baseSpeedMultiplier);

    float BaseLinearSpeed;
    float BaseAngularSpeed;
    float BaseLinearSpeedMultiplier;
    /// Added before the multipliers.
    float AdditiveLinearSpeed = 0.f;
    bool IgnoreSpeedCap = false;
    /// Zero or less is no ceiling.
    float AdditionalSpeedCeiling = -1.f;

    /// In units per second.
    float GetLinearSpeed() const;
    /// A bot that asks for it turns faster the nearer its target is.
    float GetAngularSpeed(bool isAI, float distanceToTarget, bool useIncreasedSpeed) const;
    float LinearMultiplier() const;
    float AngularMultiplier() const;
    float ApplyAdditionalSpeedCap(float speed) const;
    void RefreshAdditionalSpeedCeiling();

    /// Answers an id that no other model uses. Even without a duration, it takes effect at the next tween update.
    int AddMultiplier(float linearMultiplier, float angularMultiplier, float smoothDuration = 0.f,
                      Ease easing = Ease::InOutQuad);
    /// Also calls off a removal that is under way.
    void UpdateMultiplier(int id, float linearMultiplier, float angularMultiplier, float smoothDuration = 0.f,
                          Ease easing = Ease::InOutQuad);
    /// One that is still easing goes back in the time that it has taken so far.
    void RemoveMultiplier(int id, float smoothDuration = 0.f, Ease easing = Ease::InOutQuad);
    /// At once; an unknown id is passed over.
    void ClearMultiplier(int id);
    void ResetAngularMultipliers();
    bool HasMultiplier(int id) const { return _multipliers.contains(id); }
    float GetLinearMultiplier(int id) const;
    void Dispose();

private:
    struct MultiplierData {
        float LinearMultiplier = 1.f;
        float AngularMultiplier = 1.f;
        Tween Sequence;
    };

    Tween EaseTo(int id, float linear, float angular, float seconds, Ease easing);

    std::map<int, MultiplierData> _multipliers;
};

} // namespace Corvel
