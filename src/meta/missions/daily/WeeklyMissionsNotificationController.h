#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <deque>

namespace Corvel {

class CanvasGroup;
class Image;
class Sprite;

/// The short banner that each completed mission shows with its icon, one after another.
class WeeklyMissionsNotificationController final : public AsyncBehaviour, public IService {
public:
    static constexpr float SoundDelaySeconds = 0.8f;
    static constexpr float ShowSeconds = 2.f;

    static Ref<WeeklyMissionsNotificationController> Build(Node& parent);

    void OnServiceInitialize() override {}

    /// Null shows the banner without an icon.
    void Show(Ref<Sprite> icon);
    /// Fades the banner on screen out at once, without its sound: something more telling takes its place.
    void Dismiss();
    size_t QueuedCount() const { return _queue.size(); }
    bool IsPlaying() const { return _playing; }

private:
    void OnDisable() override;
    /// While a popup holds the screen, the banner keeps off it.
    void OnLateUpdate() override;
    void TryShowNext();
    Task<> PlayAsync(Ref<Sprite> icon, CancellationToken token);
    void PlayEntrance(const Ref<Sprite>& icon);
    void ShowInMatch(const Ref<Sprite>& icon);

    std::deque<Ref<Sprite>> _queue;
    bool _playing = false;
    bool _dismissed = false;
    Handle<Node> _object;
    Handle<CanvasGroup> _fade;
    Handle<CanvasGroup> _layerGroup;
    Handle<Image> _icon;
    Tween _entrance;
};

} // namespace Corvel
