#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "meta/home/statistics/StatisticsDataModel.h"

namespace Corvel {

class FieldGroup;

/// Keeps the player's records: the best score, kills, deaths and arenas painted whole.
class StatisticsController final : public AsyncService, public IDebuggable {
public:
    StatisticsDataModel Model;

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// The running match counts as soon as it beats the record.
    float BestScore() const;
    void SetBestScore(float newBest);

    void IncrementTotalKills();
    void IncrementTotalDeaths();

private:
    void OnDispose() override;
    void OnGameStarted();
    void OnRevived();
    void OnMatchFinished(int completedPercentage);
    void AddDebugKills(int count);

    float _uncommittedBestScore = 0.f;
    /// A death without a killer is not counted, so its revive has nothing to take back.
    bool _isLastDeathCounted = false;
};

} // namespace Corvel
