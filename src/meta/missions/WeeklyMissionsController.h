#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "core/storage/PreferencesSaver.h"
#include "engine/assets/AssetHandle.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/MissionsStateModel.h"
#include "meta/missions/weekly/MissionConfigModel.h"
#include "meta/missions/weekly/MissionModel.h"
#include "ui/transitions/UITransition.h"

#include <cstdint>
#include <vector>

namespace Corvel {

class MissionProgressController;
class MissionsListItemView;
class MissionsScreenView;
class UIView;
class RectTransform;
class UIScreenView;
enum class FtueChange : std::uint8_t;
struct LevelEndModel;

/// Runs the weekly missions while the daily missions are off: a calendar week of days, each with a few missions and a
/// reward, saved as one text and dropped when the week changes.
class WeeklyMissionsController final : public AsyncService, public IDebuggable, public IPreferencesPauseSaveListener {
public:
    static constexpr const char* WeeklyMissionsKey = "WeeklyMissions";
    static constexpr const char* DebugPendingGamesKey = "debug_pending_skin_game_increments";

    Event<Handle<MissionInstanceModel>> OnMissionComplete;

    /// On, and the daily missions off; games played are not counted.
    static bool IsEnabled();
    static bool IsEnabledAndFtaReached();
    /// Progress counts, and the week is saved, from one game after the feature appears.
    static bool CanTrackMissions();
    static bool IsMissionsScreenUnlocked();
    static bool IsMissionsScreenAvailable();
    static bool ShouldPreloadModel() { return IsMissionsScreenAvailable(); }

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;
    void OnBeforeAppPausePrefsSave() override;

    bool IsModelLoaded() const { return _configModel && _catalogue; }
    Handle<MissionsStateModel> State() const { return _stateModel; }
    Handle<MissionAssetReferenceModel> GetMissionAssetReferenceModel() const { return _catalogue; }
    Handle<MissionConfigModel> ConfigModel() const { return _configModel; }
    void MarkStateDirty() { _stateDirty = true; }
    const std::vector<Ref<MissionInstanceModel>>& PendingCompletedMissions() const { return _pendingCompletedMissions; }

    Task<bool> LoadModel(CancellationToken token);
    /// Null when the model could not be loaded or the screen did not open.
    Task<Handle<UIView>> OpenAsync(UITransitionParamsPtr transitionParams);
    void ClaimDay(const Handle<MissionDayModel>& day, const Handle<RectTransform>& rewardOrigin,
                  Vector3 currencyBurstPosition);
    void Save();
    /// After a cloud merge wrote another copy's week to the store: takes it in place of the week in hand when it is
    /// this week's, quietly, so that nothing it holds is counted or paid again; otherwise the week in hand stays and
    /// is written back over it.
    void ReadMergedWeek();

private:
    void OnDispose() override;
    void TryPreloadModel();
    Task<> PreloadAsync();
    Task<> UpdateLoop(CancellationToken token);
    bool TryInitializeMissionConfigModel();
    bool TryGetOrStartMissionAssetReferenceModelLoad();
    void InitializeLoadedModel(Ref<MissionAssetReferenceModel> catalogue);
    void TryGenerateStateModel();
    void Load();
    void Subscribe(MissionsStateModel& week);
    void Unsubscribe(MissionsStateModel& week);
    void WriteStateToVandorStorage();
    void UpdateEventButton();
    void RefreshDebugSection();

    void OnDayClick(const Handle<MissionDayModel>& day);
    void OnMissionCompleted(const Handle<MissionInstanceModel>& mission);
    /// On the level end, the missions completed in the match that has just ended.
    void ShowLevelEndMissions(const UIScreenView& levelEnd) const;
    void OnMissionClaim(const Handle<MissionInstanceModel>& mission);
    void OnMissionReplace(const Handle<MissionsListItemView>& listItem);
    Ref<MissionInstanceModel> ReplaceCurrentDayMission(const Handle<MissionInstanceModel>& mission);
    void ShowReplacement(const Handle<MissionsListItemView>& listItem, const Handle<MissionInstanceModel>& replaced,
                         const Ref<MissionInstanceModel>& replacement);
    void OnScreenOpened(const Handle<UIScreenView>& view);
    void OnLevelEndClose(const LevelEndModel& model);
    void OnFtueChangeCleared(FtueChange change);
    void OnClaimDayChestClaimFinished(const Handle<MissionDayModel>& day);
    Handle<MissionsScreenView> CurrentWeeklyScreen() const;

    bool _stateDirty = false;
    bool _loading = false;
    std::vector<Ref<MissionInstanceModel>> _pendingCompletedMissions;
    AssetHandle<MissionAssetReferenceModel> _missionAssetReferenceModelHandle;
    Ref<MissionsStateModel> _stateModel;
    Ref<MissionAssetReferenceModel> _catalogue;
    Ref<MissionConfigModel> _configModel;
    CachedService<MissionProgressController> _missionProgressController;
};

} // namespace Corvel
