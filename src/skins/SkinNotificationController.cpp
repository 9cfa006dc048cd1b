/*
 * Keeps a saved queue of skins that wait for their reveal, and hands them to the chests when it
 * starts. An unlock either joins the queue or starts a reveal at once, and the home screen's turn
 * starts one from what is queued. Both ways end in the same coroutine, which empties the queue,
 * stores a classic chest for each skin that lacks one and then opens them. The queue has to be
 * loaded before it is used: an unloaded one looks empty, and saving it would overwrite the stored
 * entries.
 */
#include "skins/SkinNotificationController.h"

#include "chests/ChestType.h"
#include "chests/ChestsController.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/JsonSerializer.h"
#include "meta/home/authority/HomeScreenAuthorityController.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"

#include <algorithm>
#include <stdexcept>

namespace Corvel {

class PowersChestPopupView;

namespace {

constexpr std::string_view RevealSource = "skin_mission";

} // namespace

void SkinNotificationModel::Merge(const SkinNotificationModel& other) {
    SkinQueue.insert(SkinQueue.end(), other.SkinQueue.begin(), other.SkinQueue.end());
    // One flag covers the whole reveal, so a single false hides the source for all: two skins with
    // true merged with one with false give three skins and false.
    ShowChallengeSource = ShowChallengeSource && other.ShowChallengeSource;
}

std::vector<PendingSkinNotification> SkinNotificationController::ReadStored() {
    const std::string stored = VandorStorage::GetString(PendingNotificationsKey);
    if (stored.empty()) {
        return {};
    }
    try {
        return JsonSerializer::Deserialize<std::vector<PendingSkinNotification>>(stored);
    } catch (const std::exception& error) {
        // The text stays as it was until the next save or clear.
        VandorLogger::LogException(error, LogCategory::General);
        return {};
    }
}

void SkinNotificationController::EnsureLoaded() {
    if (_isLoaded) {
        return;
    }
    // Set before the read, so a text that fails to parse is tried and logged once here, not on
    // every call.
    _isLoaded = true;
    _pending = ReadStored();
}

// Works on the stored text alone. An instance that has already loaded would not see the new entry,
// and its next save would overwrite it, so this must come before loading.
void SkinNotificationController::QueueBeforeStart(PendingSkinNotification notification) {
    std::vector<PendingSkinNotification> pending = ReadStored();
    pending.push_back(std::move(notification));
    VandorStorage::SetString(PendingNotificationsKey, JsonSerializer::Serialize(pending));
}

void SkinNotificationController::Save() const {
    VandorStorage::SetString(PendingNotificationsKey, JsonSerializer::Serialize(_pending));
}

void SkinNotificationController::Clear() {
    _pending.clear();
    VandorStorage::DeleteKey(PendingNotificationsKey);
}

Handle<SkinModel> SkinNotificationController::Resolve(const std::string& skinId) {
    // TryGetSkinById leaves an unknown id empty, where GetSkinById would answer the default skin
    // and the wrong one would be revealed.
    return _skinController.TryGet() ? _skinController->TryGetSkinById(skinId) : nullptr;
}

bool SkinNotificationController::HasResolvablePending() {
    // One known skin is enough. With three entries of which one resolves, this answers true and
    // TakePendingModel later leaves the other two out.
    if (std::ranges::any_of(_pending, [this](const auto& entry) { return static_cast<bool>(Resolve(entry.SkinId)); })) {
        return true;
    }
    if (!_pending.empty()) {
        // Skins that are gone from the game are dropped with their notifications.
        Clear();
    }
    return false;
}

// Holds a model even when nothing was queued; the caller tells by its empty SkinQueue.
std::optional<SkinNotificationModel> SkinNotificationController::TakePendingModel() {
    EnsureLoaded();
    std::deque<Handle<SkinModel>> skins;
    bool showChallengeSource = true;
    for (const PendingSkinNotification& entry : _pending) {
        if (const Handle<SkinModel> skin = Resolve(entry.SkinId)) {
            skins.push_back(skin);
            // Entries whose skin is gone have no say in the flag.
            showChallengeSource = showChallengeSource && entry.ShowChallengeSource;
        }
    }
    Clear();
    return SkinNotificationModel(std::move(skins), showChallengeSource);
}

void SkinNotificationController::NotifySkinUnlocked(const SkinNotificationModel& model, bool forceShowNotification) {
    // A forced skin never enters the queue, but the reveal it starts also takes along whatever was
    // waiting there.
    if (forceShowNotification) {
        ShowSkinUnlockedPopup(model, LifetimeToken()).Forget();
        return;
    }
    EnsureLoaded();
    for (const Handle<SkinModel>& skin : model.SkinQueue) {
        if (skin) {
            _pending.push_back({skin->Id(), model.ShowChallengeSource});
        }
    }
    Save();
}

bool SkinNotificationController::CheckAndShow() {
    EnsureLoaded();
    // Checked before starting, so that true is not answered for a reveal that would find no skin
    // and end at once.
    if (!HasResolvablePending()) {
        return false;
    }
    ShowSkinUnlockedPopup(std::nullopt, LifetimeToken()).Forget();
    return true;
}

Task<> SkinNotificationController::ShowSkinUnlockedPopup(std::optional<SkinNotificationModel> model,
                                                         CancellationToken token) {
    // Taken before the first wait, so a second call made meanwhile finds the queue empty and does
    // not reveal the same skins again.
    std::optional<SkinNotificationModel> pending = TakePendingModel();
    if (model) {
        model->Merge(*pending);
    } else {
        model = std::move(pending);
    }
    if (model->SkinQueue.empty()) {
        co_return;
    }
    // The saved queue is already deleted here, so the chests are stored before the wait below:
    // from now on they are what remembers these skins.
    const auto chests = ServiceController::Get<ChestsController>();
    for (const Handle<SkinModel>& skin : model->SkinQueue) {
        // A reveal cut off by a restart left its chest stored: that one is shown, not another beside it.
        if (!chests->FindStoredUnshown(ChestType::Classic, skin->Id())) {
            chests->PreSave(ChestType::Classic, skin->Id());
        }
    }
    // A chest of cards finishes its own reveal first.
    co_await WaitUntil(
        [] { return !ServiceController::Get<UIController>()->CachedPopup(UIViewId::Of<PowersChestPopupView>()); },
        token);
    // The home pass waits on this reveal: it goes on once the reveal is done, however soon that is.
    chests->Open(ChestType::Classic, std::string(RevealSource), *model, [] {
        if (const auto authority = ServiceController::TryGet<HomeScreenAuthorityController>()) {
            authority->ForceAuthorityRun();
        }
    });
}

void SkinNotificationController::ShowSkinUnlockedPopup(const Handle<SkinModel>& skin) {
    ShowSkinUnlockedPopup(SkinNotificationModel(skin), LifetimeToken()).Forget();
}

// Unlike the overload above, the caller can wait here until the reveal is handed to the chests.
Task<> SkinNotificationController::ShowSkinUnlockedPopupAsync(Handle<SkinModel> skin) {
    co_await ShowSkinUnlockedPopup(SkinNotificationModel(std::move(skin)), LifetimeToken());
}

void SkinNotificationController::DequeueSkinGain(const Handle<SkinModel>& skin) {
    EnsureLoaded();
    if (!skin || _pending.empty()) {
        return;
    }
    // Removes every entry of this skin, duplicates included: a, b, a without a leaves b. The save
    // is skipped when nothing matched.
    const auto removed = std::erase_if(_pending, [&](const auto& entry) { return entry.SkinId == skin->Id(); });
    if (removed > 0) {
        Save();
    }
}

} // namespace Corvel
