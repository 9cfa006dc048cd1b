#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/data/Fields.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class SkinController;
class SkinModel;

/// The skins to reveal, first in first out, and whether the reveal names where they came from.
struct SkinNotificationModel {
    SkinNotificationModel(Handle<SkinModel> skin, bool showChallengeSource = true)
        : SkinQueue{std::move(skin)}, ShowChallengeSource(showChallengeSource) {}
    explicit SkinNotificationModel(std::deque<Handle<SkinModel>> queue, bool showChallengeSource = true)
        : SkinQueue(std::move(queue)), ShowChallengeSource(showChallengeSource) {}

    /// Puts the other's skins behind these; the source shows only when both would show it.
    void Merge(const SkinNotificationModel& other);

    std::deque<Handle<SkinModel>> SkinQueue;
    bool ShowChallengeSource = true;
};

/// One queued notification, as it is saved.
struct PendingSkinNotification {
    std::string SkinId;
    bool ShowChallengeSource = true;
    CORVEL_FIELDS(SkinId, ShowChallengeSource)
};

/// Queues newly unlocked skins and saves them, so that the home screen reveals them in the classic skin reveal the
/// next time it asks; or reveals one at once when its caller asks for that.
class SkinNotificationController final : public AsyncBehaviour, public IService {
public:
    static constexpr std::string_view PendingNotificationsKey = "SkinNotification.Pending";

    void OnServiceInitialize() override { EnsureLoaded(); }

    void NotifySkinUnlocked(const SkinNotificationModel& model, bool forceShowNotification);
    /// Saves the notification of a skin unlocked while the game starts, before this controller is there: the first
    /// home visit reveals it with the others.
    static void QueueBeforeStart(PendingSkinNotification notification);
    /// The home screen's turn: true when it started a reveal.
    bool CheckAndShow();
    /// Takes what is queued behind `model`'s own skins and hands the reveal to the chests. Done once it is handed.
    Task<> ShowSkinUnlockedPopup(std::optional<SkinNotificationModel> model, CancellationToken token);
    void ShowSkinUnlockedPopup(const Handle<SkinModel>& skin);
    Task<> ShowSkinUnlockedPopupAsync(Handle<SkinModel> skin);
    /// For a skin whose reward was shown some other way.
    void DequeueSkinGain(const Handle<SkinModel>& skin);

    const std::vector<PendingSkinNotification>& Pending() {
        EnsureLoaded();
        return _pending;
    }

private:
    static std::vector<PendingSkinNotification> ReadStored();
    void EnsureLoaded();
    void Save() const;
    void Clear();
    bool HasResolvablePending();
    Handle<SkinModel> Resolve(const std::string& skinId);
    std::optional<SkinNotificationModel> TakePendingModel();

    CachedService<SkinController> _skinController;
    std::vector<PendingSkinNotification> _pending;
    bool _isLoaded = false;
};

} // namespace Corvel
