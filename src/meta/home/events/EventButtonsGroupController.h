#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/canvas/controls/Button.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Corvel {

class EventButtonView;
class EventButtonsView;
class IHomeEventButtonOwner;
class Node;
class RectTransform;

enum class EventId;
enum class ProgressionMode;

/// Hands the home screen's event buttons to their features, keeps them in order, and now and then shakes one.
class EventButtonsGroupController final : public AsyncBehaviour {
public:
    /// Covers `parent`, and hangs the buttons from its upper edge.
    static Ref<EventButtonsGroupController> Build(Node& parent);

    void BindFeatures();
    void UnbindFeatures();
    /// Empty when that event has none.
    Handle<EventButtonView> GetEventButton(EventId eventId) const;

    /// Makes room for the meta buttons, where there are any.
    void UpdateButtonsOffset() const;
    void SetHorizontalOffset(float offset, bool animated) const;

private:
    struct Binding {
        Handle<IHomeEventButtonOwner> Owner;
        Handle<EventButtonView> Button;
    };

    template <class Feature>
    void Bind(EventId eventId);

    void OnStart() override;
    void OnEnable() override { _timeElapsed = 0.f; }
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDispose() override { UnbindFeatures(); }
    void OnProgressionModeChanged(ProgressionMode mode);

    Handle<RectTransform> _container;
    Handle<EventButtonsView> _eventButtons;
    std::vector<Binding> _bindings;
    Tween _offsetSequence;
    float _timeElapsed = 0.f;
    bool _isPendingRefresh = false;
};

} // namespace Corvel
