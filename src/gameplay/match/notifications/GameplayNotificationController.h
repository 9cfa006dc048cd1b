#pragma once

#include "gameplay/match/notifications/GameplayNotificationView.h"

#include <vector>

namespace Corvel {

/// Plays the banners of the match's screen, and hides them when the last one has finished.
class GameplayNotificationController final : public Component {
public:
    /// For the screen's template.
    void AddView(GameplayNotificationView& view);

    /// Plays it at once, over any other. One that was not added is ignored.
    void Enqueue(GameplayNotificationView& view) const;

    template <class T>
    Handle<T> Get() const {
        for (const auto& view : _views) {
            if (Handle<T> found = view.template As<T>()) {
                return found;
            }
        }
        return nullptr;
    }

private:
    void OnViewCompleted();

    std::vector<Handle<GameplayNotificationView>> _views;
};

} // namespace Corvel
