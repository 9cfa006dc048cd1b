/*
 * Gives each chest a prize and shows the chests one at a time. The opening methods put prizes into
 * PendingChests, and OpenInternal hands one to the card chest controller; Close then runs the
 * waiting completions or brings up the next chest a frame later. Beside that queue, _prizesToSave
 * holds what is written to the preferences, and a prize stays there until PreClose,
 * ForgetChestsOfSkin or a replacing Save drops it. Methods that read or write the stored list call
 * LoadStored first, since saving before it would overwrite what an earlier run left. _isOpen
 * admits a single chest at a time.
 */
#include "chests/ChestsController.h"

#include "chests/ChestsConfig.h"
#include "chests/PowersChestController.h"
#include "chests/popup/PowersChestPopupView.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/PreferencesSaver.h"
#include "economy/EconomyController.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/data/Json.h"
#include "engine/data/Preferences.h"
#include "engine/data/codec/Guid.h"
#include "features/FeatureManager.h"
#include "meta/missions/MissionProgressController.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "skins/SkinNotificationController.h"
#include "ui/framework/UIController.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>

namespace Corvel {

namespace {

// Indexed by the enum's value, so the order must follow ChestType. These texts are also written
// into the stored prizes: after a rename, a chest saved under the old text would read back as a
// coins chest.
constexpr std::array<std::string_view, 13> TypeStrings{"coins",        "gems",       "skin",      "common",  "rare",
                                                       "epic",         "legendary",  "commonNew", "rareNew", "epicNew",
                                                       "legendaryNew", "commonFtue", "classic"};

constexpr std::string_view ImproperCloseWarning = "Chest view improperly closed - safety flow triggered";

const ChestsConfig& Config() {
    return FeatureManager::Configuration().Chests.Config();
}

// Relies on the enum's order: values 0 to 2 are coins, gems and skin, which raise the legacy
// signal in place of the character chest one.
bool IsLegacy(ChestType type) {
    return static_cast<int>(type) >= 0 && static_cast<int>(type) <= static_cast<int>(ChestType::Skin);
}

/// The identifier's four words folded together, as the platform hashes one.
int HashOf(const Guid& guid) {
    // The loop needs 32 hex digits without separators, eight for each word.
    const std::string& digits = guid.ToDigits();
    std::uint32_t hash = 0;
    for (std::size_t word = 0; word < 4; ++word) {
        hash ^= static_cast<std::uint32_t>(std::stoul(digits.substr(word * 8, 8), nullptr, 16));
    }
    // The top bit may be set, so an id can be negative; ids are only compared for equality here.
    return static_cast<int>(hash);
}

/// Locked special skins that the shop sells, other than the one worn.
Handle<SkinModel> PickSpecialSkin(const SkinController& skins) {
    // A flag set to true leaves that kind out, so Special = false is what lets the special skins
    // in.
    return skins.GetRandomSkin({.LocalPlayerSkin = true,
                                .Epic = true,
                                .Rare = true,
                                .Unlocked = true,
                                .Common = true,
                                .Special = false,
                                .NonShop = true});
}

// The first match wins and later amounts of the same currency are not added to it. A currency
// missing from the list counts as zero.
int FirstQuantityOf(const std::vector<CurrencyAmount>& amounts, Currency currency) {
    const auto found = std::ranges::find(amounts, currency, &CurrencyAmount::Currency);
    return found == amounts.end() ? 0 : found->Quantity;
}

// Beyond the first three types the enumerator's own name goes to analytics, so renaming one
// changes what is reported.
std::string ItemTypeOf(ChestType type) {
    switch (type) {
    case ChestType::Coins:
        return "chests_coin";
    case ChestType::Gems:
        return "chests_gem";
    case ChestType::Skin:
        return "chests_skin";
    default:
        return std::string(Enum::Name(type));
    }
}

// A missing key and a value of another type both read as empty text, so one odd field does not
// stop the loading.
std::string ReadString(const Json& item, std::string_view key) {
    const Json* value = item.Find(key);
    return value && value->IsString() ? value->AsString() : std::string();
}

int ReadInt(const Json& item, std::string_view key) {
    const Json* value = item.Find(key);
    return value && value->IsNumber() ? value->AsInt() : 0;
}

/// The skin asked for, or else a random classic skin still locked.
std::optional<std::string> ClassicChestSkin(const SkinController& skins, const std::string& payload) {
    // A given id wins over the random pick and is returned as it is.
    if (!payload.empty()) {
        return payload;
    }
    if (const Handle<SkinModel> classic = skins.TryGetRandomClassicLockedSkin()) {
        return classic->Id();
    }
    return std::nullopt;
}

/// A random skin of the first skin token among the taps, while that token has one left to win.
std::optional<std::string> SkinChestSkin(const SkinController& skins, const std::vector<CurrencyAmount>& taps) {
    const auto token = std::ranges::find_if(
        taps, [](const CurrencyAmount& amount) { return EconomyController::CheckIfCurrencyIsSkin(amount.Currency); });
    if (token == taps.end()) {
        return std::nullopt;
    }
    if (const Handle<SkinModel> picked = skins.GetRandomSkinByToken(token->Currency, true)) {
        return picked->Id();
    }
    return std::nullopt;
}

} // namespace

const FixedArray<std::string>& ChestsConfig::EconomyId(ChestType type) const {
    switch (type) {
    case ChestType::Gems:
        return Chest02Taps;
    case ChestType::Skin:
        return Chest03Taps;
    default:
        return Chest01Taps;
    }
}

// Duplicates are kept: with the default lists co_44 comes three times and ge_29 twice.
std::vector<std::string> ChestsConfig::DebugTapIds() const {
    std::vector<std::string> ids(Chest01Taps.begin(), Chest01Taps.end());
    ids.insert(ids.end(), Chest02Taps.begin(), Chest02Taps.end());
    ids.insert(ids.end(), Chest03Taps.begin(), Chest03Taps.end());
    return ids;
}

// Runs for new prizes and for those read back from storage. The type may change here, so read
// Chest() afterwards rather than relying on the type passed in.
ChestPrize::ChestPrize(int id, ChestType chestType, int coins, int gems, std::string skin, int state)
    : Coins(coins), Gems(gems), Id(id), Skin(std::move(skin)), State(state), Type(ChestTypeToString(chestType)) {
    if (chestType != ChestType::Skin) {
        return;
    }
    const auto skins = ServiceController::TryGet<SkinController>();
    const Handle<SkinModel> current = skins ? skins->TryGetSkinById(Skin) : Handle<SkinModel>();
    // A skin that is still locked can still be won, so the prize stays as given.
    if (current && current->IsLocked()) {
        return;
    }
    if (const Handle<SkinModel> replacement = skins ? PickSpecialSkin(*skins) : Handle<SkinModel>()) {
        Skin = replacement->Id();
    } else {
        // Only the type changes; the amounts and the skin's text stay as they were given.
        Type = ChestTypeToString(ChestType::Gems);
    }
}

std::string_view ChestPrize::ChestTypeToString(ChestType type) {
    // A negative value turns into a huge index in the cast, so the one comparison covers both ends
    // of the range.
    const auto index = static_cast<std::size_t>(type);
    return index < TypeStrings.size() ? TypeStrings[index] : std::string_view();
}

ChestType ChestPrize::StringToChestType(std::string_view text) {
    const auto found = std::ranges::find(TypeStrings, text);
    // The position in the table is the enum's value: "gems" stands at index 1 and gives
    // ChestType::Gems.
    return found == TypeStrings.end() ? ChestType::Coins
                                      : static_cast<ChestType>(std::distance(TypeStrings.begin(), found));
}

int ChestPrize::GetValueById(int id) const {
    switch (id) {
    case 0:
        return Coins;
    case 1:
        return Gems;
    case 2:
        return 1;
    default:
        return 0;
    }
}

// LoadStored reads these same keys; one renamed only here would come back as zero or empty text.
std::string ChestPrize::ToJson() const {
    return Json::MakeObject(
               {{"Coins", Coins}, {"Gems", Gems}, {"Id", Id}, {"Skin", Skin}, {"State", State}, {"Type", Type}})
        .Dump();
}

void ChestsController::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Chests");
    if (const Handle<UIController>& ui = _ui.TryGet()) {
        // Both ways of closing lead to one handler, which recognises a regular end by _isOpen
        // being false already.
        ui->PopupClosed.Subscribe(this, &ChestsController::OnPopupClosed);
        ui->PopupForciblyClosed.Subscribe(this, &ChestsController::OnPopupClosed);
    }
}

void ChestsController::Dispose() {
    if (const auto ui = ServiceController::TryGet<UIController>()) {
        ui->PopupClosed.Unsubscribe(this, &ChestsController::OnPopupClosed);
        ui->PopupForciblyClosed.Unsubscribe(this, &ChestsController::OnPopupClosed);
    }
}

void ChestsController::DrawDebuggerMenu(FieldGroup& group) {
    // The inner lambda holds its own copy of the type, because it runs when the button is pressed,
    // after this method has returned.
    const auto open = [this](ChestType type) { return [this, type] { Open(type, "debug", {}, nullptr, {}, false); }; };
    group.ButtonField("Get Coins Chest", open(ChestType::Coins));
    group.ButtonField("Get Gems Chest", open(ChestType::Gems));
    group.ButtonField("Get Skin Chest", open(ChestType::Skin));
    group.ButtonField("Get 3 Chests in a row",
                      [this] { OpenInSequence({ChestType::Coins, ChestType::Gems, ChestType::Skin}, "debug", {}); });
}

bool ChestsController::IsEnabled() {
    return FeatureManager::Configuration().Chests.IsEnabled();
}

bool ChestsController::CheckIfSKinsAreAvailable() const {
    const auto skins = ServiceController::TryGet<SkinController>();
    return skins && PickSpecialSkin(*skins);
}

// Turns the type's economy ids into amounts, then settles the skin, which may change the type. The
// amounts belong to the type asked for: a skin chest that becomes a gems chest keeps the coins and
// gems of the third list. Nothing is stored or queued here; that is left to the callers.
Ref<ChestPrize> ChestsController::GeneratePrize(ChestType type, const std::string& payload) const {
    const Handle<EconomyController>& economy = _economy.TryGet();
    // Without the economy the list is empty, and the chest still gets a prize, with zero coins and
    // gems.
    const std::vector<CurrencyAmount> taps =
        economy ? economy->GetTaps(Config().EconomyId(type)) : std::vector<CurrencyAmount>();
    const int coins = FirstQuantityOf(taps, Currency::CO);
    const int gems = FirstQuantityOf(taps, Currency::GE);
    const Handle<SkinController> skins = ServiceController::TryGet<SkinController>();
    std::string skin;
    if (!skins) {
        // Without the skins there is neither a classic skin nor a skin chest to give.
        type = type == ChestType::Classic ? ChestType::Common : type == ChestType::Skin ? ChestType::Gems : type;
    } else if (type == ChestType::Classic) {
        const std::optional<std::string> classic = ClassicChestSkin(*skins, payload);
        // With no classic skin to give, the chest becomes a common one. Both types use the first
        // list, so the amounts already taken still fit.
        type = classic ? ChestType::Classic : ChestType::Common;
        skin = classic.value_or("");
    } else if (type == ChestType::Skin) {
        // A skin chest with no skin left to win gives gems.
        const std::optional<std::string> won =
            SkinChestSkin(*skins, economy ? economy->GetTaps(Config().Chest03Taps) : taps);
        type = won ? ChestType::Skin : ChestType::Gems;
        skin = won.value_or("");
    }
    // The constructor looks at a skin chest once more and may give it another skin or turn it into
    // gems.
    return MakeRef<ChestPrize>(HashOf(Guid::New()), type, coins, gems, std::move(skin), 0);
}

// The prize goes into the stored list but not into the queue. To show it in this run, pass it to
// Open or OpenInSequence, or hand it to LeaveToStartUpCheck.
Ref<ChestPrize> ChestsController::PreSave(ChestType type, const std::string& payload) {
    LoadStored();
    CurrentChestType = type;
    Ref<Prize> prize = GeneratePrize(type, payload);
    _prizesToSave.push_back(prize);
    Save();
    return prize;
}

// Rewrites the whole list on each call, so a prize no longer in _prizesToSave disappears from the
// device too. An empty list is written as "[]".
void ChestsController::Save() {
    LoadStored();
    std::string text = "[";
    for (std::size_t i = 0; i < _prizesToSave.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += _prizesToSave[i]->ToJson();
    }
    text += ']';
    // Kept on this device alone: a chest is not carried to another one by the cloud save.
    Preferences::SetString(PendingKey, text);
    PreferencesSaver::Save();
}

void ChestsController::Save(std::vector<Ref<Prize>> prizes) {
    // Loading first matters even though the list is replaced: a later first load would append the
    // old entries to the new ones.
    LoadStored();
    _prizesToSave = std::move(prizes);
    Save();
}

// Must run before the next OpenInternal, which replaces CurrentPrize; after that the entry of the
// following chest would be dropped instead.
void ChestsController::PreClose() {
    LoadStored();
    if (CurrentPrize) {
        // The match is by id, and an id that is not in the list leaves it unchanged.
        const auto found =
            std::ranges::find(_prizesToSave, CurrentPrize->Id, [](const Ref<Prize>& each) { return each->Id; });
        if (found != _prizesToSave.end()) {
            _prizesToSave.erase(found);
        }
    }
    Save();
}

void ChestsController::ForgetChestsOfSkin(const std::string& skinId) {
    LoadStored();
    const auto ofSkin = [&skinId](const Ref<Prize>& prize) { return prize->Skin == skinId; };
    // Only waiting chests leave the queue. One of that skin already on show stays in CurrentPrize,
    // and its later PreClose finds no entry to erase.
    std::erase_if(PendingChests, ofSkin);
    // The stored list keeps prizes saved ahead of an opening, which are not in the queue yet.
    std::vector<Ref<Prize>> kept;
    std::ranges::remove_copy_if(_prizesToSave, std::back_inserter(kept), ofSkin);
    Save(std::move(kept));
}

void ChestsController::LeaveToStartUpCheck(const Ref<Prize>& prize, const std::string& source) {
    // A prize already listed ends here, whether from an earlier call or from an earlier run, so
    // its opening is not recorded twice.
    if (!prize || std::ranges::find(_withoutOpener, prize->Id) != _withoutOpener.end()) {
        return;
    }
    _withoutOpener.push_back(prize->Id);
    // The check raises the signal of a chest of cards as it shows it, as for any chest resumed at start; the rest of
    // what the caller's opening would have raised is raised here, once.
    RecordOpening(prize->Chest(), source);
    if (IsLegacy(prize->Chest())) {
        EventBus::FireLegacyChestOpened();
    }
}

bool ChestsController::IsStored(int prizeId) {
    LoadStored();
    return std::ranges::any_of(_prizesToSave, [prizeId](const Ref<Prize>& prize) { return prize->Id == prizeId; });
}

Ref<ChestPrize> ChestsController::FindStoredUnshown(ChestType type, const std::string& skin) {
    LoadStored();
    for (const Ref<Prize>& prize : _prizesToSave) {
        // Comparing pointers is enough, because a stored prize is queued as the same object and
        // the list is read from the preferences only once per run.
        const bool queued = std::ranges::find(PendingChests, prize) != PendingChests.end();
        if (prize->Chest() == type && prize->Skin == skin && prize != CurrentPrize && !queued) {
            return prize;
        }
    }
    return nullptr;
}

void ChestsController::Open(CurrencyAmount amount, const std::string& source, const Action& onCompleted,
                            const Ref<Prize>& forcePrize, const Handle<RectTransform>& origin) {
    if (!amount.IsChest()) {
        return;
    }
    Handle<Node> originNode;
    if (origin) {
        originNode = &origin->Owner();
    }
    Open(amount.GetChestType(), source, onCompleted, forcePrize, originNode, false);
}

// Queues the prize first and only then decides whether to show it. While another chest is open the
// call ends after the records, and the prize waits until Close moves the queue on.
void ChestsController::Open(ChestType type, const std::string& source, const Action& onCompleted,
                            const Ref<Prize>& forcePrize, const Handle<Node>& origin, bool paidChest) {
    LoadStored();
    AddCompletion(onCompleted);
    Ref<Prize> prize = forcePrize ? forcePrize : GeneratePrize(type);
    PendingChests.push_back(prize);
    // A forced prize is not added to the stored list: one that comes from PreSave is there already
    // and would be listed twice.
    if (!forcePrize) {
        _prizesToSave.push_back(prize);
        // Written before anything is shown, so that a restart in the middle of the reveal finds
        // the chest again.
        Save();
    }
    RaiseRecords(type, source, prize->Skin, paidChest);
    if (_isOpen) {
        return;
    }
    CurrentChestType = type;
    if (type == ChestType::Classic) {
        UnlockClassicSkin(*prize, source);
    }
    // Counted before the pop. The origin belongs to the chest just asked for, so if an older one
    // waits ahead of it, that one is shown without an origin.
    const bool isOnly = PendingChests.size() == 1;
    Ref<Prize> head = PendingChests.front();
    PendingChests.pop_front();
    OpenInternal(head, isOnly ? origin : Handle<Node>(), paidChest);
}

void ChestsController::Open(ChestType type, const std::string& source, const SkinNotificationModel& notification,
                            const Action& onCompleted) {
    AddCompletion(onCompleted);
    for (const Handle<SkinModel>& skin : notification.SkinQueue) {
        if (!skin) {
            continue;
        }
        // The chest stored for this reveal is the one shown, so that the contents cached for it are found again by a
        // start that comes after a cut-off reveal.
        Ref<Prize> stored = FindStoredUnshown(type, skin->Id());
        if (stored) {
            // This call shows the chest now, so the start-up check must not queue it a second
            // time.
            std::erase(_withoutOpener, stored->Id);
        }
        // A prize generated here goes only into the queue, not into the stored list. The skin's id
        // is the payload, which makes a classic chest hold exactly this skin.
        PendingChests.push_back(stored ? std::move(stored) : GeneratePrize(type, skin->Id()));
    }
    const std::string firstSkin =
        notification.SkinQueue.empty() || !notification.SkinQueue.front() ? "" : notification.SkinQueue.front()->Id();
    // One record covers the whole notification, however many skins it holds, and carries the first
    // skin's id.
    RaiseRecords(type, source, firstSkin, false);
    if (_isOpen || PendingChests.empty()) {
        // With nothing to show, no Close will follow, so the completions run now. If a chest is
        // open they wait for the end of its flow.
        if (!_isOpen) {
            RunCompletions();
        }
        return;
    }
    CurrentChestType = type;
    if (type == ChestType::Classic) {
        // The whole queue is unlocked before the first reveal, because the chests that follow are
        // shown by ShowNextChestAsync, which unlocks nothing.
        for (const Ref<Prize>& prize : PendingChests) {
            UnlockClassicSkin(*prize, source);
        }
    }
    Ref<Prize> head = PendingChests.front();
    PendingChests.pop_front();
    OpenInternal(head, {}, false);
}

// The source, prize and origin are taken by value because the coroutine lives on after the call,
// when the caller's temporaries are gone.
Task<> ChestsController::OpenAsync(CurrencyAmount amount, std::string source, CancellationToken token,
                                   Ref<Prize> forcePrize, Handle<RectTransform> origin) {
    if (!amount.IsChest()) {
        co_return;
    }
    // Shared, because the completion stays registered if the token cancels the wait; a reference
    // to a local would then dangle.
    auto done = std::make_shared<bool>(false);
    Open(amount, source, [done] { *done = true; }, forcePrize, origin);
    // Completions run when the flow ends, not after each chest, so this also waits for chests that
    // others add to the queue meanwhile.
    co_await Wait::Until([done] { return *done; }, token);
}

void ChestsController::OpenInSequence(const std::vector<ChestType>& types, const std::string& source,
                                      const Action& onCompleted, const Handle<Node>& origin) {
    std::vector<std::pair<ChestType, Ref<Prize>>> entries;
    entries.reserve(types.size());
    for (const ChestType type : types) {
        // An empty prize tells the other overload to generate one.
        entries.emplace_back(type, nullptr);
    }
    OpenInSequence(entries, source, onCompleted, origin);
}

void ChestsController::OpenInSequence(const std::vector<std::pair<ChestType, Ref<Prize>>>& entries,
                                      const std::string& source, const Action& onCompleted,
                                      const Handle<Node>& origin) {
    // An empty sequence opens nothing, and onCompleted is not called.
    if (entries.empty()) {
        return;
    }
    LoadStored();
    AddCompletion(onCompleted);
    Ref<Prize> first;
    for (const auto& [type, given] : entries) {
        Ref<Prize> prize = given;
        if (!prize) {
            prize = GeneratePrize(type);
            _prizesToSave.push_back(prize);
        }
        if (!first) {
            first = prize;
        }
        PendingChests.push_back(std::move(prize));
    }
    // A single write covers the whole sequence, before its first chest is shown.
    Save();
    // Recorded once, under the first entry's type: coins, gems and skin in a row count as one
    // coins chest in the analytics and the missions.
    RaiseRecords(entries.front().first, source, first->Skin, false);
    if (_isOpen) {
        return;
    }
    CurrentChestType = entries.front().first;
    Ref<Prize> head = PendingChests.front();
    PendingChests.pop_front();
    OpenInternal(head, origin, false);
}

bool ChestsController::CheckAndShow() {
    if (!IsEnabled()) {
        return false;
    }
    LoadStored();
    // While a flow is active the ids stay in _withoutOpener, ready for a later check.
    if (_withoutOpener.empty() || IsChestFlowActive()) {
        return false;
    }
    // Walking the stored list rather than the ids keeps the stored order and passes over ids whose
    // prize has been forgotten since.
    for (const Ref<Prize>& prize : _prizesToSave) {
        if (std::ranges::find(_withoutOpener, prize->Id) != _withoutOpener.end()) {
            PendingChests.push_back(prize);
        }
    }
    // The chests are in the queue now; ids left here would queue them again at the next check.
    _withoutOpener.clear();
    if (PendingChests.empty()) {
        return false;
    }
    Ref<Prize> head = PendingChests.front();
    PendingChests.pop_front();
    if (!IsLegacy(head->Chest())) {
        EventBus::FireCharacterChestOpened(head->Chest(), head->Skin, false);
    }
    OpenInternal(head, {}, false);
    // A chest that had nothing to give closed at once: unless another follows it, nothing is shown.
    return IsChestFlowActive();
}

void ChestsController::LoadStored() {
    // The flag is set before anything is read, so a failed read is not repeated and later calls
    // return at once.
    if (std::exchange(_loaded, true)) {
        return;
    }
    const std::string stored = Preferences::GetString(PendingKey);
    if (stored.empty()) {
        return;
    }
    const std::optional<Json> parsed = Json::TryParse(stored);
    if (!parsed || !parsed->IsArray()) {
        VandorLogger::LogWarning("ChestsController: the pending chests could not be read and are dropped");
        // Replacing the unreadable text keeps the warning from coming back at each start.
        Preferences::SetString(PendingKey, "[]");
        return;
    }
    // One odd item does not cost the others: a non-object is skipped, a missing Type reads as
    // coins, and a missing number as zero.
    for (const Json& item : parsed->Items()) {
        if (!item.IsObject()) {
            continue;
        }
        // Built anew, so that a skin chest whose skin was meanwhile unlocked gets another skin or becomes gems.
        auto prize = MakeRef<ChestPrize>(ReadInt(item, "Id"), ChestPrize::StringToChestType(ReadString(item, "Type")),
                                         ReadInt(item, "Coins"), ReadInt(item, "Gems"), ReadString(item, "Skin"),
                                         ReadInt(item, "State"));
        // The id has to be read before the next line moves the prize away.
        _withoutOpener.push_back(prize->Id);
        _prizesToSave.push_back(std::move(prize));
    }
}

void ChestsController::Close() {
    // Cleared before any popup is closed; otherwise OnPopupClosed would take this regular end for
    // an improper one.
    _isOpen = false;
    const Handle<UIController>& ui = _ui.TryGet();
    const bool popupOpen = ui && ui->TryGetOpenPopup<PowersChestPopupView>();
    if (PendingChests.empty()) {
        RunCompletions();
        // A completion that moves on, to the level end for one, may have closed every popup already.
        if (popupOpen && ui->TryGetOpenPopup<PowersChestPopupView>()) {
            ui->ClosePopup<PowersChestPopupView>(/*notifyPopupClosed=*/true, /*useTransition=*/true);
        }
        return;
    }
    if (popupOpen) {
        // More chests follow, so the popup goes without a transition and without the closing
        // notification.
        ui->ClosePopup<PowersChestPopupView>(/*notifyPopupClosed=*/false, /*useTransition=*/false);
    }
    // OpenInternal itself calls Close when nothing can show a chest. The frame's wait in between
    // keeps a long queue from nesting these calls ever deeper.
    ShowNextChestAsync().Forget();
}

void ChestsController::AddCompletion(const Action& onCompleted) {
    if (onCompleted) {
        _onCompleted.push_back(onCompleted);
    }
}

void ChestsController::RunCompletions() {
    // The list is emptied before the first call, so a completion that registers another does not
    // change the vector being walked, and the new one waits for the next flow.
    std::vector<Action> callbacks = std::exchange(_onCompleted, {});
    for (const Action& callback : callbacks) {
        callback();
    }
}

// The payload and the paid flag reach only the character chest signal; the legacy one carries
// neither.
void ChestsController::RaiseRecords(ChestType type, const std::string& source, const std::string& payload,
                                    bool paidChest) const {
    RecordOpening(type, source);
    if (IsLegacy(type)) {
        EventBus::FireLegacyChestOpened();
    } else {
        EventBus::FireCharacterChestOpened(type, payload, paidChest);
    }
}

void ChestsController::RecordOpening(ChestType type, const std::string& source) const {
    TrackingHelper::TrackNewItem("chest", ItemTypeOf(type), source);
    if (const auto missions = ServiceController::TryGet<MissionProgressController>()) {
        missions->RegisterProgress(MissionMetrics::ChestOpens, 1);
    }
}

void ChestsController::UnlockClassicSkin(const Prize& prize, const std::string& source) const {
    // A classic chest that fell back to a common one has no skin, so there is nothing to unlock.
    if (prize.Skin.empty()) {
        return;
    }
    if (const auto skins = ServiceController::TryGet<SkinController>()) {
        skins->UnlockSkinById(prize.Skin, source,
                              {.IgnoreNotification = true, .SetAsCurrent = false, .ShowChallengeSource = true});
    }
}

// Callers take the prize off the queue first and check _isOpen themselves; the guard here does not
// put a prize back.
void ChestsController::OpenInternal(const Ref<Prize>& prize, const Handle<Node>& origin, bool paidChest) {
    if (_isOpen) {
        return;
    }
    // All state is set before the chest is handed over, because a chest with nothing to give comes
    // back through Close within that call.
    CurrentPrize = prize;
    _isOpen = true;
    // Taken from the prize, since the type asked for may have changed, from skin to gems for one.
    CurrentChestType = prize->Chest();
    // Only a classic chest passes its skin along; the skin of a skin chest is read from
    // CurrentPrize.
    const std::string payload = prize->Chest() == ChestType::Classic ? prize->Skin : std::string();
    const auto cards = ServiceController::TryGet<PowersChestController>();
    if (!cards) {
        // Nothing can show it: it stays stored for a later start, and the flow goes on.
        Close();
        return;
    }
    cards->OpenChest(prize->Chest(), prize->Id, payload, origin, paidChest);
}

Task<> ChestsController::ShowNextChestAsync() {
    co_await Wait::NextFrame();
    // Another call may have opened a chest or emptied the queue during the frame.
    if (_isOpen || PendingChests.empty()) {
        co_return;
    }
    Ref<Prize> next = PendingChests.front();
    PendingChests.pop_front();
    if (!IsLegacy(next->Chest())) {
        EventBus::FireCharacterChestOpened(next->Chest(), next->Skin, false);
    }
    OpenInternal(next, {}, false);
}

void ChestsController::OnPopupClosed(const Handle<UIPopupView>& popup) {
    // Close clears _isOpen before it closes the popup, so only a popup that closed while its chest
    // was still on show gets past this.
    if (!_isOpen || !popup.As<PowersChestPopupView>()) {
        return;
    }
    VandorLogger::LogWarning(ImproperCloseWarning, LogCategory::General);
    // Cleared before the completions run, so that a chest opened by one of them is shown and not
    // merely queued.
    _isOpen = false;
    RunCompletions();
    ServiceController::Get<PowersChestController>()->HandlePopupExternallyClosed();
}

} // namespace Corvel
