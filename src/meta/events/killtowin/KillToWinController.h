#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "meta/events/EventsController.h"
#include "meta/events/killtowin/KillToWinModels.h"
#include "meta/home/events/HomeEventButtonBinding.h"

#include <array>
#include <optional>
#include <vector>

namespace Corvel {

class UIScreenView;
struct KillToWinConfig;

/// The weekly race of six to a kill target: the local player's kills in offline matches count, and five generated
/// opponents gain kills by chance at each of them. It keeps the race in the store, and opens the event's screen,
/// which hands out the prize of the player's place.
class KillToWinController final : public AsyncBehaviour,
                                  public IService,
                                  public IEventController,
                                  public IHomeEventButtonOwner,
                                  public IDebuggable {
public:
    static constexpr int RacerCount = 6;
    static constexpr int PrizeCount = 3;

    static const KillToWinConfig& Config();

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    EventId GetEventId() const override { return EventId::KillToWin; }
    bool TryStartEvent() override { return !IsActive(); }
    void OnEventStarted(int eventInstanceId) override;
    void OnEventExpired(int eventInstanceId) override;
    void BindHomeButton(const Handle<EventButtonView>& button) override;
    void UnbindHomeButton(const Handle<EventButtonView>& button) override;

    bool IsEnabled() const;
    bool IsActive() const;
    void SetActive(bool isActive);
    bool AutoOpenRequested() const;
    void SetAutoOpenRequested(bool requested);
    static bool InitialOpen();
    static int CurrentInstance();
    DateTime EndDate() const;
    bool Completed() const { return _completed; }

    const std::array<KillToWinPlayerModel, RacerCount>& PlayerModels() const { return _players; }
    std::array<KillToWinPlayerModel, RacerCount>& PlayerModels() { return _players; }
    const std::array<KillToWinPrizeModel, PrizeCount>& PrizeModels() const { return _prizes; }
    /// By kills, most first; a tie goes to the one that finished first, then to the earlier racer.
    std::vector<KillToWinPlayerModel*> SortedPlayersByRealKills();
    std::vector<KillToWinPlayerModel*> SortedPlayersByPseudoKills();
    /// 1 for the leader.
    int LocalPlayerRank();

    void RegisterKill();
    void RegisterKills(int count);
    bool CheckAndShow();
    void Show();
    void OpenScreen(bool isCompleted);
    void RequestOpen();
    /// Ends the race for this player.
    void FinishEvent();
    void SyncPseudoKillCounts();
    void SavePlayer(const KillToWinPlayerModel& player) const;
    void UpdateButtonView();
    void RefreshHomeButton();
    void OnClose() { UpdateButtonView(); }
    void ClearAndReset();
    void ReloadPrizes();

private:
    void OnDispose() override;
    void Activate();
    void GenerateRace();
    void InitializeEvent();
    void LoadPlayers();
    KillToWinPlayerModel LoadPlayer(int index) const;
    KillToWinPrizeModel GeneratePrize(const std::string& tap) const;
    KillToWinPrizeModel LoadPrize(int place) const;
    void SavePrize(const KillToWinPrizeModel& prize, int place) const;
    const std::string& TapOf(int place) const;
    int DrawRigValue() const;
    int DrawUniquePictureId(int index) const;
    Color LocalPlayerColor() const;
    void FinishRacer(KillToWinPlayerModel& racer);
    void SetKillsForDebug(std::initializer_list<int> kills);
    void OnScreenOpened(const Handle<UIScreenView>& screen);
    void OnCharacterPowersDiscovered();

    Ref<HomeEventButtonBinding> _homeButton = MakeRef<HomeEventButtonBinding>();
    bool _showHomeButton = false;
    bool _isPlayersInitialized = false;
    bool _isEventInitialized = false;
    bool _completed = false;
    std::array<KillToWinPlayerModel, RacerCount> _players{};
    std::array<KillToWinPrizeModel, PrizeCount> _prizes{};
};

} // namespace Corvel
