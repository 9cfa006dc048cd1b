#pragma once

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

#include <string_view>

namespace Corvel {

class CanvasGroup;
class Label;

/// A quiet notice with an icon and a text, which scales and fades in and out where it stands.
class LightNotificationReveal {
public:
    /// It starts hidden.
    void Build(Node& parent, std::string_view art, float width);

    Label& Text() const { return *_text; }
    void Show();
    /// Shows it for that long, and then calls back.
    void ShowFor(float seconds, Action onComplete);
    void Hide(Action onComplete);
    /// Hides it at once, and forgets the callback.
    void Cancel();

private:
    void AppendHide(Action onComplete);

    Handle<CanvasGroup> _content;
    Handle<Label> _text;
    Tween _sequence;
};

} // namespace Corvel
