/*
 * Ties cloud saving to the course of the game: it builds the managers once the configuration is
 * there, loads the records once the session has settled, and then saves on match events, currency
 * changes and a timer. These triggers meet in SaveData, which folds the requests of a frame into
 * one write of the pending records and holds it back during a match. Sign-in, sign-out, leaving
 * and disposal use the hard save instead, which does not ask about a match. Every way through the
 * start ends by raising CloudDataApplied, with or without an account. With the feature off the
 * managers stay null, and the public methods test for that.
 */
#include "cloudsave/DataSavingController.h"

#include "backend/identity/providers/IPlatformGamesClient.h"
#include "cloudsave/DataManager.h"
#include "cloudsave/DataSavingConfig.h"
#include "cloudsave/account/NakamaAccountManager.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Application.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "flow/GameReloader.h"
#include "gameplay/match/IGameModeController.h"
#include "sdk/Blackboard.h"
#include "sdk/analytics/TrackingHelper.h"
#include "sdk/core/services/QuorvinTallixServices.h"
#include "skins/SkinController.h"
#include "social/session/NakamaService.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

/// The backend session as the storage sees it, read from the session service on each use.
class NakamaCloudSessionInfo final : public ICloudSessionInfo {
public:
    // Without a session service both ids are empty and the user counts as not authenticated.
    std::string DeviceId() const override {
        const auto session = ServiceController::TryGet<NakamaService>();
        return session ? session->DeviceId() : std::string();
    }
    std::string UserId() const override {
        const auto session = ServiceController::TryGet<NakamaService>();
        return session ? session->UserId() : std::string();
    }
    bool IsUserAuthenticated() const override {
        const auto session = ServiceController::TryGet<NakamaService>();
        return session && session->IsUserAuthenticated();
    }
};

/// What one backend call may take before the storage gives it up, and a frame or two more.
constexpr float LastSaveSeconds = NakamaStorage::CallSeconds + 0.5f;

// Any value other than SwitchToIncomingAccount is reported as KeepCurrentAccount.
std::string ChoiceName(AccountConflictChoice choice) {
    return choice == AccountConflictChoice::SwitchToIncomingAccount ? "SwitchToIncomingAccount" : "KeepCurrentAccount";
}

} // namespace

void DataSavingController::OnServiceInitialize() {
    // Where the platform has no games service to sign in with, as on a desktop, the player signs in by e-mail.
    if (!Sdk::QuorvinTallixServices::TryGet<Backend::IPlatformGamesClient>()) {
        _loginType = ELoginType::Email;
    }
    Application::Leaving().Subscribe(this, &DataSavingController::OnLeaving);
    CreateManagersAsync().Forget();
}

Task<> DataSavingController::CreateManagersAsync() {
    // The lifetime token ends the wait if the controller goes before the features are ready.
    co_await Wait::Until([] { return FeatureManager::IsInitialized(); }, LifetimeToken());
    CreateManagers();
}

void DataSavingController::CreateManagers() {
    // Reached both from the waiting task and from Initialize; the second arrival finds the
    // managers made and leaves them alone.
    if (!Config().IsEnabled || _dataManager) {
        return;
    }
    _emailCredentials = MakeRef<EmailCredentials>();
    _dataManager =
        MakeRef<DataManager>(std::make_shared<NakamaDataHandler>(std::make_shared<NakamaCloudSessionInfo>()));
    _serverDataManager = MakeRef<ServerDataManager>(_dataManager);
    // Shares the credentials object with this controller, so what SetEmailCredentials stores is
    // what the account manager holds.
    _accountManager = MakeRef<NakamaAccountManager>(_emailCredentials, _dataManager, _serverDataManager);
}

bool DataSavingController::IsEnabled() const {
    return FeatureManager::Configuration().DataSaving.IsEnabled();
}

const DataSavingConfig& DataSavingController::Config() const {
    return FeatureManager::Configuration().DataSaving.Config();
}

bool DataSavingController::IsLoggedIn() const {
    return _accountManager && _accountManager->IsLoggedIn();
}

void DataSavingController::Initialize() {
    _isFeatureEnabled = Config().IsEnabled;
    // The configuration is ready by now, even if the frame that would have made them has not come yet.
    CreateManagers();
    if (!_isFeatureEnabled) {
        _isReady = true;
        CloudDataApplied.Raise();
        return;
    }
    // Has to precede any load, because the data manager ignores records that are added after one
    // has finished.
    _serverDataManager->Init();
    const Handle<NakamaService>& session = _nakamaService.TryGet();
    if (!session) {
        // No service means no event to wait for, so the step that would follow it runs at once.
        OnServerInit();
        return;
    }
    session->OnInitialized.Subscribe(this, &DataSavingController::OnServerInit);
    session->OnUserAuthenticated.Subscribe(this, &DataSavingController::OnUserAuthenticated);
    _isServerInitSubscribed = true;
    // The session may have settled before the subscription, in which case the event would not come
    // again. Subscribing first and checking the state afterwards covers both orders.
    if (session->State() != NakamaSessionState::Initializing) {
        OnServerInit();
    }
}

void DataSavingController::OnServerInit() {
    // The flag pairs each subscription with one removal, here or in StopSaving, whichever comes
    // first.
    if (_isServerInitSubscribed) {
        _isServerInitSubscribed = false;
        if (const Handle<NakamaService>& session = _nakamaService.TryGet()) {
            session->OnInitialized.Unsubscribe(this, &DataSavingController::OnServerInit);
        }
    }
    if (IsLoggedIn()) {
        StartDataSaving(false);
        return;
    }
    // Without an account nothing is loaded and no saving starts, but listeners are still told to
    // go on with what the store holds.
    _isReady = true;
    CloudDataApplied.Raise();
}

void DataSavingController::OnUserAuthenticated(bool isAuthenticated) {
    // Backend writes asked for before the storage service was ready go out now.
    if (isAuthenticated && _dataManager) {
        // Only this handler has a storage to flush; with any other the cast gives null and nothing
        // happens.
        if (const auto handler = std::dynamic_pointer_cast<NakamaDataHandler>(_dataManager->Handler())) {
            handler->Storage().FlushWaitingWrites();
        }
    }
}

void DataSavingController::StartDataSaving(bool hardSaveImmediately) {
    const Ref<DataSavingController> self = *this;
    _dataManager->LoadAll([self, hardSaveImmediately] {
        // The captured reference keeps the object in memory, but it may have been disposed while
        // the load was running.
        if (self->IsDisposed()) {
            return;
        }
        const Handle<NakamaService>& session = self->_nakamaService.TryGet();
        // Decides only which flag is raised; saving starts in either case.
        if (session && session->IsReady()) {
            self->_isReady = true;
        } else {
            self->_isUnavailable = true;
        }
        if (hardSaveImmediately) {
            // A hard save sends only what is pending, so every loaded record is marked first. This
            // works here because the load has just subscribed the manager to their save events.
            self->_dataManager->AddAllDataToSave();
            self->_dataManager->HardSaveAllData(true);
        }
        self->StartTriggeredSaving();
        self->PeriodicSavingAsync(self->LifetimeToken()).Forget();
        self->CloudDataApplied.Raise();
    });
}

void DataSavingController::StartTriggeredSaving() {
    // StartDataSaving runs again after a sign-in; without this guard each event would be
    // subscribed twice. OnLeaving also reads the flag as the sign that saving is under way.
    if (_isTriggeredSaving) {
        return;
    }
    _isTriggeredSaving = true;
    EventBus::GameStartedAllModes.Subscribe(this, &DataSavingController::OnGameEvent);
    EventBus::GameFinishedAllModes.Subscribe(this, &DataSavingController::OnGameEvent);
    CurrenciesController::OnCurrencyChanged.Subscribe(this, &DataSavingController::OnCurrencyChanged);
}

void DataSavingController::StopTriggeredSaving() {
    if (!_isTriggeredSaving) {
        return;
    }
    _isTriggeredSaving = false;
    EventBus::GameStartedAllModes.Unsubscribe(this, &DataSavingController::OnGameEvent);
    EventBus::GameFinishedAllModes.Unsubscribe(this, &DataSavingController::OnGameEvent);
    CurrenciesController::OnCurrencyChanged.Unsubscribe(this, &DataSavingController::OnCurrencyChanged);
}

void DataSavingController::StopPeriodicSaving() {
    if (_periodicSaveTaskCts) {
        _periodicSaveTaskCts->Cancel();
        _periodicSaveTaskCts.reset();
    }
}

void DataSavingController::StopAllSaving() {
    StopTriggeredSaving();
    StopPeriodicSaving();
}

void DataSavingController::OnGameEvent(GameMode) {
    SaveData();
}

void DataSavingController::OnCurrencyChanged(Currency, std::int64_t, std::int64_t, const CurrencyHudOptions&) {
    SaveData();
}

void DataSavingController::SaveData() {
    // Three currency changes and a match end in one frame make one write: the first schedules it
    // and the others return here.
    if (_isSaveScheduled) {
        return;
    }
    _isSaveScheduled = true;
    DeferredSaveAsync().Forget();
}

Task<> DataSavingController::DeferredSaveAsync() {
    try {
        co_await Wait::Yield(Phase::EndOfFrame, LifetimeToken());
        // During a match nothing is written and nothing is lost: the records stay on the pending
        // list until a later request finds the match over.
        if (CanSaveToCloud()) {
            _dataManager->SavePendingData();
        }
    } catch (const OperationCancelled&) {
    } catch (const std::exception& error) {
        VandorLogger::LogError(fmt::format("Deferred save failed: {}", error.what()), LogCategory::General);
    }
    // Reached after a failure or a cancellation too; left raised, the flag would turn every later
    // SaveData away.
    _isSaveScheduled = false;
}

Task<> DataSavingController::PeriodicSavingAsync(CancellationToken lifetime) {
    // Ends the loop of an earlier start, so that no two timers run side by side.
    StopPeriodicSaving();
    if (Config().PeriodicSaveCooldownSeconds == -1) {
        co_return;
    }
    // Linked, so the loop ends either with the controller or through StopPeriodicSaving.
    _periodicSaveTaskCts = CancellationSource::Linked({lifetime});
    const CancellationToken token = _periodicSaveTaskCts->Token();
    try {
        while (true) {
            // Read again on each round, so a changed interval counts from the next wait.
            const int seconds = Config().PeriodicSaveCooldownSeconds;
            // The delay follows the time scale, so it stretches when the game runs slower.
            co_await Delay(static_cast<float>(std::max(seconds, 0)), token, /*ignoreTimeScale=*/false);
            if (token.IsCancelled()) {
                co_return;
            }
            SaveData();
        }
    } catch (const OperationCancelled&) {
    } catch (const std::exception& error) {
        VandorLogger::LogError(fmt::format("Unexpected exception in StartPeriodicSaving: {}", error.what()),
                               LogCategory::General);
    }
}

void DataSavingController::OnLeaving() {
    // A change that the write throttle held back would otherwise reach the server only at the next start, which may
    // be on another computer. The engine gives this write a moment before the network goes.
    if (!_isTriggeredSaving || !IsLoggedIn()) {
        return;
    }
    // Stops the triggers before the last write, and lowers the flag tested above, so a second
    // leaving signal does nothing.
    StopAllSaving();
    _dataManager->HardSaveAllData(false);
}

// With no game flow or no current mode there can be no match to disturb, so saving is allowed.
bool DataSavingController::CanSaveToCloud() const {
    const auto flow = ServiceController::TryGet<GameFlowController>();
    if (!flow) {
        return true;
    }
    const Handle<IGameModeController>& mode = flow->CurrentGameMode();
    return !mode || !mode->IsInGame();
}

Task<bool> DataSavingController::LoginAsync(AccountMergeConflictDelegate onMergeConflict) {
    if (!_accountManager) {
        co_return false;
    }
    const LinkOrMergeResult result = co_await _accountManager->LogInAsync(_loginType, std::move(onMergeConflict));
    // Stored for every outcome, so a successful sign-in replaces the error of an earlier attempt.
    _lastLoginError = result.Error;
    switch (result.Status) {
    case LinkOrMergeStatus::Linked:
        TrackingHelper::TrackLogin();
        // The account was linked to the progress on this device, so all records are sent up right
        // after the load.
        StartDataSaving(true);
        co_return true;
    case LinkOrMergeStatus::Merged: {
        const AccountConflictChoice choice = SdkLoginResultNormalizer::ResolveChoice(result.Choice);
        TrackingHelper::TrackAccountMerged(ChoiceName(choice));
        OnAccountMerge.Raise(choice);
        // Keeping the current account sends this device's records up, as after a link. Switching
        // sends nothing: the records are read again by a hard load, and the game reloads once that
        // has ended.
        if (choice == AccountConflictChoice::KeepCurrentAccount) {
            TrackingHelper::TrackLogin();
            StartDataSaving(true);
        } else {
            _dataManager->HardLoadAll([] { GameReloader::ReloadGame(); });
        }
        co_return true;
    }
    case LinkOrMergeStatus::Aborted:
    case LinkOrMergeStatus::Failed:
        break;
    }
    // Only aborted and failed sign-ins get here, since the other outcomes have returned.
    StopAllSaving();
    co_return false;
}

Task<bool> DataSavingController::Logout() {
    if (!_accountManager) {
        co_return true;
    }
    // The order matters: the last write needs the account still signed in, and its answer is
    // awaited before the sign-out. Stopping the triggers in between keeps new writes from
    // prolonging that wait.
    _dataManager->HardSaveAllData(false);
    StopAllSaving();
    TrackingHelper::TrackSignOut();
    const bool isSaved = co_await AwaitLastSaveAsync();
    const bool hasLeft = co_await _accountManager->LogOutAsync(_loginType);
    // The next sign-in may be another player's, who should meet neither this address nor its password.
    SetEmailCredentials("", "");
    // If the sign-out failed the account is still the same one, so its versions and local copies
    // are kept.
    if (hasLeft) {
        _dataManager->ForgetTheAccountsCopies();
    }
    if (!IsLoggedIn()) {
        StartAgainAsThisComputerAsync().Forget();
    }
    // Tells whether the last save arrived, not whether the sign-out succeeded.
    co_return isSaved;
}

Task<> DataSavingController::StartAgainAsThisComputerAsync() {
    // After the caller has seen the sign-out end. The game then starts again, as on a switch of account: its session
    // signs this computer in as a device of its own, and every feature meets that account from the start, with the
    // progress kept here.
    co_await Wait::NextFrame(LifetimeToken());
    // A reload made directly in Logout would start before its caller had received the result.
    GameReloader::ReloadGame();
}

Task<bool> DataSavingController::AwaitLastSaveAsync() {
    const std::shared_ptr<IDataHandler> handler = _dataManager->Handler();
    const CancellationSource deadline = CancellationSource::Linked({LifetimeToken()});
    deadline.CancelAfter(LastSaveSeconds);
    // Ends when no write is under way or when the deadline passes. Suppressing the cancellation
    // lets a timeout fall through to the checks below.
    co_await Wait::Until([handler] { return !handler->IsSendingToCloud(); }, deadline.Token()).SuppressCancellation();
    // The deadline is linked to the lifetime, so the wait alone cannot tell the two apart; the
    // controller's own end still has to throw.
    LifetimeToken().ThrowIfCancelled();
    // Nothing on its way does not mean all has arrived: a write that failed or ran out of time is
    // still pending here.
    if (!handler->HasCloudPendingSaveDatas()) {
        co_return true;
    }
    // Its records stay marked as changed, and the next sign-in sends every record.
    VandorLogger::LogWarning("The sign-out's last save did not reach the backend; it waits here for the next sign-in",
                             LogCategory::DataSaving);
    co_return false;
}

void DataSavingController::DeleteAccount(const Action& onErrorCallback, const Action& finishCallback) {
    DeleteAccountAsync(onErrorCallback, finishCallback).Forget();
}

Task<> DataSavingController::DeleteAccountAsync(Action onErrorCallback, Action finishCallback) {
    if (!_accountManager) {
        if (onErrorCallback) {
            onErrorCallback();
        }
        co_return;
    }
    const AccountDeleteResult result = co_await _accountManager->DeleteAccountAsync();
    // A failed deletion leaves saving, the store and the session cache untouched.
    if (!result.IsSuccess) {
        if (onErrorCallback) {
            onErrorCallback();
        }
        VandorLogger::LogError(fmt::format("Failed account deletion ({})", result.ToString()), LogCategory::General);
        co_return;
    }
    if (finishCallback) {
        finishCallback();
    }
    // Saving stops before the store is deleted, so that no timer or event asks for a save while
    // the progress is being removed. The reload comes last and meets the emptied store.
    StopSaving();
    TrackingHelper::TrackDeleteAccount();
    Sdk::Blackboard::ClearSessionCache();
    VandorStorage::DeleteStorage();
    SkinController::ResetCurrentSkinToDefault();
    GameReloader::ReloadGame();
}

void DataSavingController::HardSaveData(bool allowUnversionedCloudOverwrite) {
    if (_dataManager) {
        _dataManager->HardSaveAllData(allowUnversionedCloudOverwrite);
    }
}

void DataSavingController::StopSaving() {
    if (!IsEnabled()) {
        return;
    }
    // Lowering this also makes OnDispose return before its last hard save, so a deleted account's
    // records are not sent again.
    _isReady = false;
    StopAllSaving();
    if (_isServerInitSubscribed) {
        _isServerInitSubscribed = false;
        if (const Handle<NakamaService>& session = _nakamaService.TryGet()) {
            session->OnInitialized.Unsubscribe(this, &DataSavingController::OnServerInit);
        }
    }
}

std::optional<std::string> DataSavingController::GetEmail() const {
    if (!_emailCredentials) {
        return std::nullopt;
    }
    // Empty text after a sign-out, whereas no value at all means that the managers were not made.
    return _emailCredentials->Email;
}

void DataSavingController::SetEmailCredentials(std::string email, std::string password) {
    if (_emailCredentials) {
        _emailCredentials->Set(std::move(email), std::move(password));
    }
}

void DataSavingController::OnDispose() {
    OnAccountMerge.Clear();
    Application::Leaving().UnsubscribeAll(this);
    if (const Handle<NakamaService>& session = _nakamaService.TryGet()) {
        session->OnUserAuthenticated.Unsubscribe(this, &DataSavingController::OnUserAuthenticated);
    }
    if (!_isFeatureEnabled || !_isReady || !_dataManager) {
        return;
    }
    StopAllSaving();
    // The last write has to come before Dispose, which empties the pending list that the write is
    // taken from.
    if (IsLoggedIn()) {
        _dataManager->HardSaveAllData(false);
    }
    _dataManager->Dispose();
}

} // namespace Corvel
