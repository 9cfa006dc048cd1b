#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "engine/assets/AssetHandle.h"
#include "engine/async/Task.h"
#include "engine/data/DateTime.h"
#include "engine/object/Event.h"
#include "meta/missions/xproad/XPRoadModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class Sprite;
class XPRoadController;
enum class Currency;
struct CurrencyHudOptions;

/// A step of the XP road, as it is shown.
struct XPRoadStanding {
    Ref<Sprite> RankIcon;
    std::string StepName;
};

/// What a view of the road last showed, kept in the save so that it can animate what changed since.
class XPRoadCachedState {
public:
    explicit XPRoadCachedState(std::string suffix) : _suffix(std::move(suffix)) {}

    std::string RankId() const;
    void SetRankId(std::string_view rankId) const;
    int StepIndex() const;
    void SetStepIndex(int index) const;
    int XpBalance() const;
    void SetXpBalance(int xp) const;
    float StepProgress() const;
    void SetStepProgress(float progress) const;
    float TotalProgress() const;
    void SetTotalProgress(float progress) const;

    /// Remembers the road as it is now.
    void Update() const;
    /// Puts a rank or step that the road no longer has back to the current ones.
    void Validate(const XPRoadController& controller) const;

private:
    std::string Key(std::string_view prefix) const { return std::string(prefix) + _suffix; }

    std::string _suffix;
};

/// The XP road: it keeps the current rank and step in step with the XP balance, lists the steps that are reached and
/// not yet claimed, claims them for the rank-up screen, and opens the road's screen.
class XPRoadController final : public AsyncService, public IDebuggable {
public:
    static constexpr const char* CurrentRankKey = "Corvel.XPRoad.CurrentRank";
    static constexpr const char* CurrentStepKey = "Corvel.XPRoad.CurrentStep";
    static constexpr const char* FTUECompleteKey = "Corvel.XPRoad.FTUEComplete";
    static constexpr const char* LastRankUpDateTimeKey = "Corvel.XPRoad.LastRankUpDateTime";
    static constexpr const char* CachedTopPlayersKey = "Corvel.XPRoad.CachedTopPlayers";
    static constexpr const char* OnHomeVisitedPostfix = "OnHomeVisited";
    static constexpr const char* OnXPRoadVisitedPostfix = "OnXPRoadVisited";
    static constexpr const char* DefaultRankId = XPRoadModel::FirstRankId;
    static constexpr int DefaultStepIndex = 0;

    /// After every update of the state; true when a change of the balance caused it.
    Event<bool> StateUpdated;

    void OnServiceInitialize() override;

    // The saved position
    std::string CurrentRankId() const;
    int CurrentStepIndex() const;
    bool IsFTUEComplete() const;
    void SetIsFTUEComplete(bool isComplete) const;
    DateTime LastRankUpDateTime() const;
    void SetLastRankUpDateTime(DateTime time) const;

    bool IsEnabled() const;
    bool CanShowMainButton() const;
    bool IsModelLoaded() const { return static_cast<bool>(_model); }
    const XPRoadModel* Model() const { return _model.Get(); }
    static const XPRoadConfig& Config();
    const std::vector<XPRoadStepModel>& Steps() const { return _model->Steps; }
    static int CurrentXpBalance();
    const XPRoadRankModel* CurrentRank() const;
    const XPRoadStepModel* CurrentStep() const;
    float CurrentStepProgress() const { return GetCurrentStepProgress(CurrentStep(), CurrentXpBalance()); }
    float TotalProgress() const { return GetTotalProgress(CurrentStep(), CurrentXpBalance()); }
    /// Reached by the balance and not yet claimed, in road order.
    const std::vector<XPRoadStepModel>& CompletedSteps() const { return _completedSteps; }
    bool IsPendingCompletedSteps() const { return !_completedSteps.empty(); }
    const XPRoadCachedState& CachedStateOnHomeVisited() const { return *_cachedStateOnHomeVisited; }
    const XPRoadCachedState& CachedStateOnXPRoadVisited() const { return *_cachedStateOnXPRoadVisited; }

    /// Loads and sets up the road, once; callers at the same time share the load.
    Task<bool> LoadModel(CancellationToken token);
    /// Loads the road if need be. The current step, or else the first; nothing when the road has none.
    Task<std::optional<XPRoadStanding>> LoadStanding(CancellationToken token);

    void Open();
    void Close();

    void UpdateState(bool onXpBalanceChanged);
    void ValidateCurrentRank() const;
    void CheckStepsCompletion();
    /// Claims a pending step.
    void CompleteStep(const XPRoadStepModel& step);

    float GetCurrentStepProgress(const XPRoadStepModel* step, int playerXp) const;
    float GetTotalProgress(const XPRoadStepModel* step, int playerXp) const;

    void OnHomeAuthorityCheckCompleted(bool success);
    void OnXPRoadOpenSequenceCompleted() const;
    void ResetProgress();

    void DrawDebuggerMenu(FieldGroup& group) override;

private:
    void OnDispose() override;
    void OnCurrencyChanged(Currency type, std::int64_t total, std::int64_t delta, const CurrencyHudOptions& options);
    Task<> OpenAsync(CancellationToken token);
    Task<> RefreshHomeButtonAsync(CancellationToken token);
    void CreateCachedStates();
    void IncrementRank();
    void CompleteAllPending();
    void RefreshDebugSection();

    AssetHandle<XPRoadModel> _modelHandle;
    Ref<XPRoadModel> _model;
    std::vector<XPRoadStepModel> _completedSteps;
    std::optional<XPRoadCachedState> _cachedStateOnHomeVisited;
    std::optional<XPRoadCachedState> _cachedStateOnXPRoadVisited;
    bool _isSubscribed = false;
};

} // namespace Corvel
