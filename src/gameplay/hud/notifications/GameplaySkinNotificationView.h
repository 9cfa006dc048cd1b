#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/notifications/ChestBanner.h"
#include "gameplay/match/notifications/GameplayNotificationView.h"

#include <deque>
#include <string>
#include <string_view>

namespace Corvel {

class SkinController;
class SkinModel;

/// Another way to show the news of an unlocked skin.
class GameplaySkinNotificationPresenter : public Component {
public:
    virtual bool ShouldPresent() const = 0;
    virtual void Show(std::string_view description, Action onComplete) = 0;
    /// Hides at once, without calling back.
    virtual void Cancel() = 0;
};

/// Announces, one after another, the missions that unlock rare skins during a match.
class GameplaySkinNotificationView final : public GameplayNotificationView {
public:
    /// `parent` is a place on the left edge of the screen.
    static Ref<GameplaySkinNotificationView> Build(Node& parent);

    void Activate() override;
    void Deactivate() override;
    void Play() override;
    void Announce(std::string description);

private:
    void OnSkinUnlocked(const Handle<SkinModel>& skin);
    void CheckNextNotification();
    void ShowChestNotification(std::string_view description);

    CachedService<SkinController> _skins;
    ChestBanner _banner;
    Handle<GameplaySkinNotificationPresenter> _altPresenter;
    std::deque<std::string> _queue;
};

} // namespace Corvel
