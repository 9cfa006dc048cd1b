#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

class SkinModel;

struct SkinNotificationModel {
    Handle<SkinModel> Skin;
    bool ShowChallengeSource = true;
};

/// Queues newly unlocked skins, and reveals them.
// TODO(skins/notifications): the queue and the reveal
class SkinNotificationController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void NotifySkinUnlocked(const SkinNotificationModel&, bool /*forceShow*/) {}
    void ShowSkinUnlockedPopup(const SkinNotificationModel&) {}
    bool CheckAndShow() { return false; }
};

} // namespace Corvel
