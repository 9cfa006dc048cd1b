#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/async/AsyncWatcher.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "meta/events/EventsController.h"
#include "meta/events/collecttowin/CollectToWinDataModel.h"
#include "meta/events/collecttowin/CollectToWinIconHelper.h"
#include "meta/events/collecttowin/CollectToWinModels.h"
#include "meta/events/collecttowin/CollectToWinStateModel.h"
#include "meta/home/HomeScreenAuthorityChecker.h"
#include "meta/home/events/HomeEventButtonBinding.h"

#include <optional>
#include <vector>

namespace Corvel {

class Spawnee;
struct CollectToWinConfig;
enum class GameMode : uint8_t;

/// The weekly event whose collectibles lie about the offline matches: each one that the player picks up fills a bar
/// of four milestones, whose chests and currencies the event's screen hands out.
class CollectToWinController final : public AsyncBehaviour,
                                     public IService,
                                     public IEventController,
                                     public IHomeEventButtonOwner,
                                     public IDebuggable {
public:
    static const CollectToWinConfig& Config();
    /// The ISO week of the year of a date, with week 53 counted as 52.
    static int WeekNumberOf(DateTime date);

    CollectToWinController();

    EventId GetEventId() const override { return EventId::CollectToWinSummer; }
    bool TryStartEvent() override { return true; }
    void OnEventStarted(int eventInstanceId) override;
    void OnEventExpired(int eventInstanceId) override;
    void OnServiceInitialize() override { Initialize(); }
    void DrawDebuggerMenu(FieldGroup& group) override;
    void BindHomeButton(const Handle<EventButtonView>& button) override;
    void UnbindHomeButton(const Handle<EventButtonView>& button) override;

    /// None while no instance runs, or it is completed.
    std::optional<CollectToWinStateModel> CurrentStateModel();
    int CollectiblesCollectedInLastMatch() const { return _collectiblesCollectedInLastMatch; }
    std::vector<CollectToWinMilestoneModel>& Milestones() { return _collectToWinModel.Milestones; }
    CollectToWinDataModel& DataModel() { return _dataModel; }

    int CurrentWeekNumber() const;
    const CollectToWinWeekModel* GetCurrentWeek() const;
    const CollectToWinThemeModel* GetCurrentWeekTheme() const;

    /// True when it asked for the event's screen.
    bool OnMainMenuOpened();
    void Show(bool isFromMainMenu);
    void Hide();
    void Close();
    void HandleScreenClosed() { _screenOpened = false; }
    void TrySetEventCompleted();
    void Load();
    void OnCollectibleCollected();

private:
    void Initialize();
    void OnDispose() override;
    void UpdateAfterStart();
    void LoadMilestone(CollectToWinMilestoneModel& milestone, int tier);
    const FixedArray<std::string>* TapsOfTier(int tier) const;
    void SetMainMenuButton(const CollectToWinStateModel& snapshot);
    void DisableHomeButton() const;
    void OnGameStarted(GameMode mode);
    void OnCharacterPowersDiscovered();
    Task<> ShowAsync(bool isFromMainMenu);
    Task<> WatchGameScreen(CancellationToken token);
    static void TrackFunnelStep(const CollectToWinThemeModel* theme, const std::string& step);

    CollectToWinModel _collectToWinModel;
    std::vector<CollectToWinWeekModel> _weeks;
    std::vector<CollectToWinThemeModel> _themeModels;
    CollectToWinIconHelper _collectToWinIconHelper;
    Ref<Spawnee> _spawnee;

    bool _isInitialized = false;
    Ref<HomeEventButtonBinding> _homeButton = MakeRef<HomeEventButtonBinding>();
    CollectToWinDataModel _dataModel;
    bool _screenOpened = false;
    AsyncWatcher _mainWatcher;
    AsyncWatcher _gameScreenWatcher;
    int _collectiblesCollectedInLastMatch = 0;
};

/// Opens the collect-to-win screen when the player comes home with prizes to claim.
class CollectToWinChecker final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override;
};

} // namespace Corvel
