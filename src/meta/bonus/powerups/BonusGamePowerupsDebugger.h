#pragma once

#include "core/debugger/IDebuggable.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

class BonusGamePowerUpsController;
class BonusGameV2DataModel;

/// The debug menu's "Bonus Game Powerups": it says whether the power-ups are on, starts one in a running round, and
/// overrides their chance, count, duration and the magnet's radius, kept across launches.
class BonusGamePowerupsDebugger final : public Object, public IDebuggable {
public:
    static constexpr const char* KeyPrefix = "Corvel.BonusGamePowerupsDebugger.";

    BonusGamePowerupsDebugger(BonusGameV2DataModel& dataModel, BonusGamePowerUpsController& controller);
    ~BonusGamePowerupsDebugger() override;

    void DrawDebuggerMenu(FieldGroup& group) override;

    void ApplyMagnetOverride() const;
    void ApplyMultiplierOverride() const;
    void SaveMagnetOverride() const;
    void SaveMultiplierOverride() const;

    bool _magnetOverrideEnabled = false;
    float _magnetSpawnChance = 0.25f;
    int _magnetMaxCount = -1;
    float _magnetDuration = 3.f;
    float _magnetRadius = 10.f;
    bool _multiplierOverrideEnabled = false;
    float _multiplierSpawnChance = 0.25f;
    int _multiplierMaxCount = -1;
    float _multiplierDuration = 3.f;

private:
    static std::string Key(const char* name) { return std::string(KeyPrefix) + name; }

    BonusGameV2DataModel* _dataModel;
    Handle<BonusGamePowerUpsController> _controller;
};

} // namespace Corvel
