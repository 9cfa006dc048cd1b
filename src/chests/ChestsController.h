#pragma once

#include "chests/ChestType.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "economy/CurrencyAmount.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel {

class EconomyController;
class Node;
class RectTransform;
class UIController;
class UIPopupView;
struct SkinNotificationModel;

/// What one chest holds, from the moment it is granted until its popup is done. Its id ties a restarted chest to the
/// contents that were cached for it.
struct ChestPrize final : Object {
    ChestPrize() = default;
    /// A skin chest whose skin is gone or already owned takes another locked special skin, or becomes a gems chest.
    ChestPrize(int id, ChestType chestType, int coins, int gems, std::string skin, int state);

    int Coins = 0;
    int Gems = 0;
    int Id = 0;
    std::string Skin;
    int State = 0;
    std::string Type;

    ChestType Chest() const { return StringToChestType(Type); }

    /// The empty text outside the known types.
    static std::string_view ChestTypeToString(ChestType type);
    /// Exact and case-sensitive; anything else is a coins chest.
    static ChestType StringToChestType(std::string_view text);
    /// The value of prize card 0 (coins), 1 (gems) or 2 (the one skin).
    int GetValueById(int id) const;
    /// The six fields, compactly, in the order in which they are declared.
    std::string ToJson() const;
};

/// The one road of every chest the player gets: it gives each a prize, keeps those not yet shown in a stored list that
/// outlives a restart, and hands them one at a time to the card chest controller, whose popup shows them.
class ChestsController final : public Object, public IService, public IDisposable, public IDebuggable {
public:
    using Prize = ChestPrize;
    static constexpr std::string_view PendingKey = "ChestsPending";
    /// The art of the coins, gems and skin chests.
    static constexpr std::string_view CoinsChestSprite = "chests/common";
    static constexpr std::string_view GemsChestSprite = "chests/rare";
    static constexpr std::string_view SkinChestSprite = "chests/epic";

    void OnServiceInitialize() override;
    void Dispose() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    static bool IsEnabled();
    /// Whether a chest would open and give its prize; the shop sells none otherwise.
    bool CanOpenChests() const { return IsEnabled(); }
    /// A chest shows, or chests wait: other popups should hold back.
    bool IsChestFlowActive() const { return _isOpen || !PendingChests.empty(); }
    bool IsOpen() const { return _isOpen; }
    static ChestType GetChestType(CurrencyAmount amount) { return amount.GetChestType(); }
    /// A locked special shop skin is still there to be won.
    bool CheckIfSKinsAreAvailable() const;

    Ref<Prize> GeneratePrize(ChestType type, const std::string& payload = {}) const;
    /// Stores the prize of a chest that is granted now and shown later.
    Ref<Prize> PreSave(ChestType type, const std::string& payload = {});
    void Save();
    void Save(std::vector<Ref<Prize>> prizes);
    /// Forgets the stored prize of the chest being shown, once it has been applied.
    void PreClose();
    /// Forgets every chest of that skin, queued or stored: the classic reveal has shown it. Others stay stored.
    void ForgetChestsOfSkin(const std::string& skinId);
    /// A stored chest that its caller will not open itself: the start-up check shows it at the next home visit. Its
    /// opening is recorded now, under the caller's source, as the caller's own opening would have been.
    void LeaveToStartUpCheck(const Ref<Prize>& prize, const std::string& source);
    /// The chest is among the stored ones, still to be shown or being shown.
    bool IsStored(int prizeId);
    /// A stored chest of that type and skin that is neither shown nor waiting in line now, or none.
    Ref<Prize> FindStoredUnshown(ChestType type, const std::string& skin);

    /// Any other currency than a chest opens nothing.
    void Open(CurrencyAmount amount, const std::string& source, const Action& onCompleted = {},
              const Ref<Prize>& forcePrize = nullptr, const Handle<RectTransform>& origin = {});
    void Open(ChestType type, const std::string& source, const Action& onCompleted, const Ref<Prize>& forcePrize,
              const Handle<Node>& origin, bool paidChest);
    /// One chest for each skin of the notification.
    void Open(ChestType type, const std::string& source, const SkinNotificationModel& notification,
              const Action& onCompleted);
    /// Ends when the chests it asked for are done, or at once when the amount is no chest.
    Task<> OpenAsync(CurrencyAmount amount, std::string source, CancellationToken token,
                     Ref<Prize> forcePrize = nullptr, Handle<RectTransform> origin = {});
    void OpenInSequence(const std::vector<ChestType>& types, const std::string& source, const Action& onCompleted,
                        const Handle<Node>& origin = {});
    void OpenInSequence(const std::vector<std::pair<ChestType, Ref<Prize>>>& entries, const std::string& source,
                        const Action& onCompleted, const Handle<Node>& origin = {});

    /// At start: shows the first of the chests that were stored and not finished. True when one was shown.
    bool CheckAndShow();
    /// The card chest controller is done with the chest shown.
    void Close();

    /// The chests waiting to be shown. The classic reveal rewrites it.
    std::deque<Ref<Prize>> PendingChests;
    ChestType CurrentChestType = ChestType::Coins;
    Ref<Prize> CurrentPrize;

private:
    void AddCompletion(const Action& onCompleted);
    void RunCompletions();
    void RaiseRecords(ChestType type, const std::string& source, const std::string& payload, bool paidChest) const;
    /// The analytics and the missions' count of one opening, without its signal.
    void RecordOpening(ChestType type, const std::string& source) const;
    void UnlockClassicSkin(const Prize& prize, const std::string& source) const;
    void OpenInternal(const Ref<Prize>& prize, const Handle<Node>& origin, bool paidChest);
    Task<> ShowNextChestAsync();
    void OnPopupClosed(const Handle<UIPopupView>& popup);
    /// Reads the stored chests before this run stores or shows one, so that none left by an earlier run is lost.
    void LoadStored();

    bool _isOpen = false;
    bool _loaded = false;
    /// Of the stored chests, the ids of those that nobody in this run is to show: those left by an earlier run and not
    /// yet shown, and those left to the check. The others that this run stored are shown by whoever stored them,
    /// never a second time by the start-up check.
    std::vector<int> _withoutOpener;
    /// Every caller waiting for the chests it asked for; all run when the flow ends.
    std::vector<Action> _onCompleted;
    std::vector<Ref<Prize>> _prizesToSave;
    CachedService<EconomyController> _economy;
    CachedService<UIController> _ui;
};

} // namespace Corvel
