/*
 * Works out how fast a player moves and turns from base speeds, an additive bonus and a set of
 * numbered multipliers. Callers add a multiplier, keep its id, and use that id to update or remove
 * it. Changes pass through EaseTo, whose tween writes into the map entry, so the getters return
 * the value of the moment rather than the target. Whatever drops an entry also kills its tween,
 * because the tween holds a reference to that entry.
 */
#include "gameplay/match/player/PlayerSpeedModel.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/UntilShutdown.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/rules/SpeedCapConfig.h"
#include "gameplay/match/config/GameplayConfig.h"

namespace Corvel {
namespace {

// A bot's turn is boosted in full at the near distance, and not at all at the far one.
constexpr float BoostNearDistance = 2.f;
constexpr float BoostFarDistance = 6.f;
constexpr float MaxTurnBoost = 2.f;

struct MultiplierIds {
    int Next = 0;
};

float ClampSpeed(float speed) {
    return Math::Clamp(speed, 0.f, FeatureManager::Configuration().Gameplay.Config().MaximumPlayerSpeed);
}

} // namespace

PlayerSpeedModel::PlayerSpeedModel(float baseLinearSpeed, float baseAngularSpeed, float baseSpeedMultiplier)
    : BaseLinearSpeed(baseLinearSpeed),
      BaseAngularSpeed(baseAngularSpeed),
      BaseLinearSpeedMultiplier(baseSpeedMultiplier) {}

float PlayerSpeedModel::GetLinearSpeed() const {
    // The bonus is multiplied too: base 5 times 1.2 plus a bonus of 1, under a multiplier of 1.5,
    // gives 10.5. The optional ceiling is applied next and the general maximum last, so
    // IgnoreSpeedCap lifts only the first.
    const float speed = (BaseLinearSpeed * BaseLinearSpeedMultiplier + AdditiveLinearSpeed) * LinearMultiplier();
    return ClampSpeed(ApplyAdditionalSpeedCap(speed));
}

float PlayerSpeedModel::GetAngularSpeed(bool isAI, float distanceToTarget, bool useIncreasedSpeed) const {
    const float speed = ClampSpeed(BaseAngularSpeed * AngularMultiplier());
    if (!isAI || !useIncreasedSpeed) {
        return speed;
    }
    // At distance 4 closeness is 0.5 and the turn is 1.5 times as fast. The boost follows the
    // clamp, so the result may exceed MaximumPlayerSpeed.
    const float closeness = 1.f - Math::InverseLerp(BoostNearDistance, BoostFarDistance, distanceToTarget);
    return speed * Math::Lerp(1.f, MaxTurnBoost, closeness);
}

float PlayerSpeedModel::LinearMultiplier() const {
    float product = 1.f;
    for (const auto& [id, multiplier] : _multipliers) {
        product *= multiplier.LinearMultiplier;
    }
    return product;
}

float PlayerSpeedModel::AngularMultiplier() const {
    float product = 1.f;
    for (const auto& [id, multiplier] : _multipliers) {
        product *= multiplier.AngularMultiplier;
    }
    return product;
}

float PlayerSpeedModel::ApplyAdditionalSpeedCap(float speed) const {
    return IgnoreSpeedCap || AdditionalSpeedCeiling <= 0.f ? speed : std::min(speed, AdditionalSpeedCeiling);
}

void PlayerSpeedModel::RefreshAdditionalSpeedCeiling() {
    const auto& speedCap = FeatureManager::Configuration().SpeedCap;
    // -1 means no ceiling, as ApplyAdditionalSpeedCap skips values of zero or less. The value is
    // stored, so a changed configuration counts only after another refresh.
    AdditionalSpeedCeiling = speedCap.IsEnabled() ? speedCap.Config().UniversalSpeedCapUnit : -1.f;
}

int PlayerSpeedModel::AddMultiplier(float linearMultiplier, float angularMultiplier, float smoothDuration,
                                    Ease easing) {
    // The counter is shared by all speed models, so an id from one model does not match an entry
    // in another.
    const int id = Engine::UntilShutdown<MultiplierIds>().Next++;
    _multipliers[id] = {};
    EaseTo(id, linearMultiplier, angularMultiplier, smoothDuration, easing);
    return id;
}

void PlayerSpeedModel::UpdateMultiplier(int id, float linearMultiplier, float angularMultiplier, float smoothDuration,
                                        Ease easing) {
    if (!HasMultiplier(id)) {
        Log::Error(fmt::format("Invalid id for updating multiplier, id:{}", id));
        return;
    }
    if (smoothDuration != 0.f) {
        EaseTo(id, linearMultiplier, angularMultiplier, smoothDuration, easing);
        return;
    }
    // The running tween has to go first, or it would overwrite the new factors on its next step.
    _multipliers[id].Sequence.Kill();
    _multipliers[id] = {linearMultiplier, angularMultiplier, {}};
}

void PlayerSpeedModel::RemoveMultiplier(int id, float smoothDuration, Ease easing) {
    if (!HasMultiplier(id)) {
        Log::Error(fmt::format("Invalid id for removing multiplier, id:{}", id));
        return;
    }
    if (smoothDuration == 0.f) {
        ClearMultiplier(id);
        return;
    }
    const Tween& running = _multipliers[id].Sequence;
    // A multiplier removed while still easing takes as long to fade as it has been running: 0.3 s
    // into a 1 s ease, it fades in 0.3 s. The time is read before EaseTo replaces that tween.
    // Until the fade completes, the id remains valid.
    const float seconds = running.IsPlaying() ? running.Elapsed() : smoothDuration;
    EaseTo(id, 1.f, 1.f, seconds, easing).OnComplete(this, [this, id] { ClearMultiplier(id); });
}

void PlayerSpeedModel::ClearMultiplier(int id) {
    // Extraction keeps the entry alive outside the map until its tween is killed. An unknown id
    // does nothing.
    if (const auto removed = _multipliers.extract(id)) {
        removed.mapped().Sequence.Kill();
    }
}

void PlayerSpeedModel::ResetAngularMultipliers() {
    // Completing an ease-out removes its entry.
    const auto snapshot = _multipliers;
    // Walking a copy keeps the loop valid while entries vanish from the map. Completing the tweens
    // first also stops them from overwriting the 1 set below; the linear factors keep their end
    // values.
    for (const auto& [id, multiplier] : snapshot) {
        multiplier.Sequence.Complete();
    }
    for (auto& [id, multiplier] : _multipliers) {
        multiplier.AngularMultiplier = 1.f;
    }
}

float PlayerSpeedModel::GetLinearMultiplier(int id) const {
    const auto found = _multipliers.find(id);
    return found == _multipliers.end() ? 1.f : found->second.LinearMultiplier;
}

void PlayerSpeedModel::Dispose() {
    // The map is emptied before the tweens are killed, and the old entries live until the loop
    // ends. A second call finds nothing to do.
    for (const auto& [id, multiplier] : std::exchange(_multipliers, {})) {
        multiplier.Sequence.Kill();
    }
}

// The id must already have an entry, as `at` throws otherwise; the callers here insert or check it
// first. Easing starts from the current factors, so a change in mid-ease does not jump.
Tween PlayerSpeedModel::EaseTo(int id, float linear, float angular, float seconds, Ease easing) {
    // The entry stays where it is until it is removed, which kills its tween.
    MultiplierData& multiplier = _multipliers.at(id);
    const auto apply = [&multiplier](Vector2 factors) {
        multiplier.LinearMultiplier = factors.x;
        multiplier.AngularMultiplier = factors.y;
    };
    const Vector2 current(multiplier.LinearMultiplier, multiplier.AngularMultiplier);
    multiplier.Sequence.Kill();
    multiplier.Sequence = Tween::Value(this, current, Vector2(linear, angular), seconds, apply).Ease(easing);
    return multiplier.Sequence;
}

} // namespace Corvel
