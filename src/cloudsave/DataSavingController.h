#pragma once

#include "cloudsave/AccountMergeDataPolicy.h"
#include "cloudsave/account/AccountOperations.h"
#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "engine/object/Event.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace Corvel {

class DataManager;
class EmailCredentials;
class NakamaAccountManager;
class NakamaService;
class ServerDataManager;
struct CurrencyHudOptions;
struct DataSavingConfig;
enum class Currency;
enum class GameMode : std::uint8_t;

/// Keeps the player's progress in step with its copy on the backend, for a player whose sign-in is linked on this
/// device. It loads the records at start-up, then saves what changed at the end of the frame: on game events, on
/// currency changes and every few seconds, but never during a match; and once more as the game quits.
class DataSavingController final : public AsyncService {
public:
    /// After a sign-in that met another account, and before the save is loaded again.
    Event<AccountConflictChoice> OnAccountMerge;
    /// The saved records have been applied, or there was nothing to apply.
    Event<> CloudDataApplied;

    void OnServiceInitialize() override;

    void Initialize();
    bool IsReady() const { return _isReady; }
    bool IsUnavailable() const { return _isUnavailable; }
    bool IsEnabled() const;
    const DataSavingConfig& Config() const;

    bool IsLoggedIn() const;
    ELoginType LoginType() const { return _loginType; }
    void SetLoginType(ELoginType type) { _loginType = type; }
    Task<bool> LoginAsync(AccountMergeConflictDelegate onMergeConflict);
    /// What the server answered when the last sign-in failed on one of its calls; null otherwise.
    const std::exception_ptr& LastLoginError() const { return _lastLoginError; }
    /// Sends the last save and waits for its answer, for a few seconds at most, before the sign-in ends: true when the
    /// account holds all of this computer's progress. What did not reach it goes with the next sign-in.
    Task<bool> Logout();
    void DeleteAccount(const Action& onErrorCallback, const Action& finishCallback);
    void HardSaveData(bool allowUnversionedCloudOverwrite);
    void StopSaving();
    /// Empty without credentials.
    std::optional<std::string> GetEmail() const;
    void SetEmailCredentials(std::string email, std::string password);

    /// Null until the feature's managers exist.
    const Ref<DataManager>& GetDataManager() const { return _dataManager; }

private:
    Task<> CreateManagersAsync();
    void CreateManagers();
    void OnServerInit();
    void OnUserAuthenticated(bool isAuthenticated);
    void StartDataSaving(bool hardSaveImmediately);
    void StartTriggeredSaving();
    void StopTriggeredSaving();
    void StopPeriodicSaving();
    void StopAllSaving();
    void SaveData();
    void OnGameEvent(GameMode mode);
    void OnCurrencyChanged(Currency currency, std::int64_t total, std::int64_t delta,
                           const CurrencyHudOptions& options);
    /// The quit's last save, sent while the network is still there.
    void OnLeaving();
    Task<> DeferredSaveAsync();
    Task<> PeriodicSavingAsync(CancellationToken token);
    Task<bool> AwaitLastSaveAsync();
    Task<> StartAgainAsThisComputerAsync();
    bool CanSaveToCloud() const;
    Task<> DeleteAccountAsync(Action onErrorCallback, Action finishCallback);
    void OnDispose() override;

    Ref<DataManager> _dataManager;
    Ref<NakamaAccountManager> _accountManager;
    Ref<EmailCredentials> _emailCredentials;
    Ref<ServerDataManager> _serverDataManager;
    std::optional<CancellationSource> _periodicSaveTaskCts;
    bool _isSaveScheduled = false;
    bool _isFeatureEnabled = false;
    bool _isReady = false;
    bool _isUnavailable = false;
    bool _isServerInitSubscribed = false;
    bool _isTriggeredSaving = false;
    CachedService<NakamaService> _nakamaService;
    ELoginType _loginType = ELoginType::Google;
    std::exception_ptr _lastLoginError;
};

} // namespace Corvel
