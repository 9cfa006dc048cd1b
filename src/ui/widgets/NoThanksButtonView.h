#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <string_view>

namespace Corvel {

class Button;
class Label;

/// Words that decline or continue. They fade in and out, and take a tap from the moment they begin to show until they
/// begin to go.
class NoThanksButtonView final : public Component {
public:
    /// It says "No, thanks" until it is told otherwise.
    static Ref<NoThanksButtonView> Build(Node& parent);

    Event<> Click;

    void Show(bool instantly) { FadeTo(true, instantly); }
    void Hide(bool instantly) { FadeTo(false, instantly); }
    void SetText(std::string_view text) const;
    Label& LabelText() const { return *_text; }

private:
    void FadeTo(bool isShown, bool instantly);

    Handle<Button> _button;
    Handle<Label> _text;
    Tween _fade;
};

} // namespace Corvel
