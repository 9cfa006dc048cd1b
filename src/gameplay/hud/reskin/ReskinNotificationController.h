#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/reskin/ReskinNotificationViews.h"

#include <deque>
#include <vector>

namespace Corvel {

class CanvasGroup;
class MissionInstanceModel;
class SkinController;
class SkinModel;
class WeeklyMissionsController;

/// Slides the re-skinned screen's notifications in one at a time, in the order of their arrival.
class ReskinNotificationController final : public AsyncBehaviour {
public:
    /// `parent` is a place on the left edge of the screen.
    static Ref<ReskinNotificationController> Build(Node& parent);

    void Enqueue(MatchNotificationData data);
    /// Fades out the one that is showing, and holds back the next.
    void Pause() { SetPaused(true); }
    void Resume() { SetPaused(false); }
    bool IsPaused() const { return _isPaused; }
    bool IsShowingNotification() const { return _showing.IsPending(); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnSkinUnlocked(const Handle<SkinModel>& skin);
    void OnMissionCompleted(const Handle<MissionInstanceModel>& mission);
    void SetPaused(bool isPaused);
    Task<> ShowQueued(CancellationToken token);
    static Task<> Present(Handle<ReskinNotificationView> view, MatchNotificationData data, CancellationToken token);

    CachedService<SkinController> _skins;
    CachedService<WeeklyMissionsController> _missions;
    Handle<CanvasGroup> _canvasGroup;
    std::vector<Handle<ReskinNotificationView>> _views;
    std::deque<MatchNotificationData> _queue;
    Task<> _showing;
    bool _isPaused = false;
};

} // namespace Corvel
