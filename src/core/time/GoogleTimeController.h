#pragma once

#include "core/time/CorrectedClock.h"
#include "core/time/ITimeController.h"
#include "engine/scene/Component.h"

#include <string>

namespace Corvel {

/// A clock corrected by the Date header of a web page, which it asks until it has an answer. No scene uses it.
class GoogleTimeController final : public Component, public ITimeController {
public:
    explicit GoogleTimeController(std::string referenceWebsite) : _referenceWebsite(std::move(referenceWebsite)) {}

    void OnServiceInitialize() override { _isInitialized = true; }
    DateTime LocalNow() override { return _clock.LocalNow(); }
    DateTime UtcNow() override { return _clock.UtcNow(); }
    DateTime LocalNowUncached() const { return _clock.LocalNowUncached(); }
    bool IsSynced() const override { return _isSafe; }
    bool IsUnavailable() const override { return false; }
    void StartSync() override;
    void StopSync() override { StopAllRoutines(); }

private:
    void OnApplicationPause(bool paused) override;
    Task<> SyncAsync();

    std::string _referenceWebsite;
    CorrectedClock _clock;
    bool _isSafe = false;
    bool _isInitialized = false;
};

} // namespace Corvel
