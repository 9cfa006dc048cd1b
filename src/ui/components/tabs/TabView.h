#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Toggle;

/// The look of a tab beside its toggle: it grows while it is selected, and shows its badge only while it is not.
class TabView final : public Component {
public:
    /// Any of these may be absent: the kit's tabs draw their own selection.
    struct Look {
        Handle<Node> View;
        Handle<Node> Selection;
        Handle<Node> Notification;
        float ScaleTime = 0.2f;
        float MaxScale = 1.1f;
    };

    TabView(Toggle& toggle, Look look);

    Toggle& GetToggle() const { return *_toggle; }
    void SetNotificationActive(bool active);
    void UpdateNotification() const;
    void Activate() { ShowSelected(true); }
    void Deactivate() { ShowSelected(false); }

private:
    void ShowSelected(bool isSelected);

    Handle<Toggle> _toggle;
    Look _look;
    bool _isActive = false;
    bool _isNotificationActive = false;
};

} // namespace Corvel
