/*
 * Watches the screen through a listener node under the persistent scene's root, and passes its
 * signal on as LayoutChanged. The service itself has no update, hence the separate component.
 */
#include "core/screen/ScreenLayoutService.h"

#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"

namespace Corvel {

namespace {

/// Compares the screen with what it was in the frame before.
class ScreenLayoutListener final : public Component {
public:
    Event<> Changed;

private:
    void OnUpdate() override {
        // Checked before the comparison below, so a change seen in one frame is raised in the
        // next.
        if (std::exchange(_changePending, false)) {
            Changed.Raise();
        }
        if (_size != Screen::Size() || _safeArea != Screen::SafeArea()) {
            _size = Screen::Size();
            _safeArea = Screen::SafeArea();
            _changePending = true;
        }
    }

    // Starts from the current values, so the first frame announces nothing.
    Vector2 _size = Screen::Size();
    Rect _safeArea = Screen::SafeArea();
    bool _changePending = false;
};

} // namespace

void ScreenLayoutService::OnServiceInitialize() {
    _listener = Scenes::Persistent().Root().CreateChild("ScreenLayoutListener");
    _listener->Add<ScreenLayoutListener>().Changed.Subscribe(this, [this] { LayoutChanged.Raise(); });
}

void ScreenLayoutService::Dispose() {
    LayoutChanged.Clear();
    Destroy(std::exchange(_listener, nullptr));
}

} // namespace Corvel
