#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Node.h"
#include "gameplay/match/notifications/Activable.h"

namespace Corvel {

class GameplayNotificationController;

/// A banner over the match. A subclass starts its animation in `Play`, and calls `OnComplete` when that ends.
class GameplayNotificationView : public Activable {
public:
    Event<> Completed;
    Handle<GameplayNotificationController> Controller;

    bool IsPlaying() const { return _isPlaying; }
    /// The controller then never hides it.
    bool ShouldStayOnScreen() const { return _shouldStayOnScreen; }
    void SetShouldStayOnScreen(bool shouldStay) { _shouldStayOnScreen = shouldStay; }

    /// What is shown and hidden.
    Node& Parent() const { return *_parent; }
    void Show() const { _parent->SetActive(true); }
    void Hide() const { _parent->SetActive(false); }

    virtual void Play() { _isPlaying = true; }

    virtual void OnComplete() {
        _isPlaying = false;
        Completed.Raise();
    }

protected:
    Handle<Node> _parent;

private:
    bool _isPlaying = false;
    bool _shouldStayOnScreen = false;
};

} // namespace Corvel
