#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <vector>

namespace Corvel {

class CanvasGroup;
class Image;
class Label;
class MissionInstanceModel;

/// One completed mission in the level end's stack: behind the front one it is smaller, fainter and lower.
class MissionsLevelEndItemView final : public AsyncBehaviour {
public:
    static constexpr float StepAlpha = 0.3f;
    static constexpr float StepScale = 0.05f;
    static constexpr float StepHeight = 8.5f;

    static Ref<MissionsLevelEndItemView> Build(Node& parent);

    void SetData(const MissionInstanceModel& mission, int index);
    /// The front item leaves; each of the others comes one place forward and is ticked off.
    void Move();

private:
    Handle<CanvasGroup> _canvasGroup;
    Handle<Image> _icon;
    Handle<Label> _title;
    Handle<Label> _target;
    Handle<Image> _progress;
    Handle<Image> _checkmark;
};

/// The missions completed during the match, stacked on the level end and ticked off one after another.
class MissionsLevelEndView final : public AsyncBehaviour {
public:
    static constexpr float ShowDelaySeconds = 0.4f;
    static constexpr float StepSeconds = 2.f;

    static Ref<MissionsLevelEndView> Build(Node& parent);

    void Show(std::vector<Ref<MissionInstanceModel>> missions);
    void Hide();
    size_t ItemCount() const { return _missionItems.size(); }
    const std::vector<Handle<MissionsLevelEndItemView>>& Items() const { return _missionItems; }

private:
    void OnWake() override;
    void OnDisable() override;
    void Initialize();
    void Clear();
    Task<> ShowAsync(CancellationToken token);
    Task<> StepAsync(CancellationToken token);

    Handle<CanvasGroup> _canvasGroup;
    Handle<Node> _items;
    std::vector<Handle<MissionsLevelEndItemView>> _missionItems;
    CancellationSource _stepping;
    bool _isInitialized = false;
};

} // namespace Corvel
