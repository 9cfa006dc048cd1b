#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/notifications/GameplayNotificationView.h"

namespace Corvel {

class CanvasGroup;
class Image;
class Sprite;

/// The banner over a match that a completed weekly or daily mission shows, with the mission's icon.
class MissionsNotificationView final : public GameplayNotificationView {
public:
    /// Game time, so that a paused match holds the banner.
    static constexpr float ShowSeconds = 2.f;

    /// `parent` is the match screen's place for banners.
    static Ref<MissionsNotificationView> Build(Node& parent);

    /// Null shows the banner without an icon.
    void ShowInGameMissionCompleted(Ref<Sprite> icon);
    void Play() override;
    void Deactivate() override;

private:
    Task<> PlayAsync(int play, CancellationToken token);
    void Finish();

    Handle<Node> _banner;
    Handle<CanvasGroup> _fade;
    Handle<Image> _icon;
    Tween _entrance;
    /// Counts the plays, so that a banner played again before its hold ended finishes only once.
    int _play = 0;
};

} // namespace Corvel
