#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace Corvel {

class Label;
class Node;
class TextInput;

/// A panel with one text field that takes the place of a popup's content while it shows. The field has the focus, so
/// that Escape, which ends typing, closes the panel too; a refusal shows in its status line with a shake and a sound.
class FieldPanel : public Component {
public:
    void Hide() const;

    /// Shows a refusal in a status line under a panel, with a shake of the panel and a sound: for a form of its own.
    static void ShowRefusal(Label& status, Node& panel, std::string_view term);

protected:
    /// The panel, what it stands in for, its field and its status line; set by the template.
    void Bind(Handle<Node> panel, Handle<Node> replaced, Handle<TextInput> field, Handle<Label> status);
    /// Opens it with an empty field and the status showing the hint.
    void ShowPanel(std::string_view hintTerm);
    void Refuse(std::string_view term) const;
    /// A word in the status line that is no refusal, such as what the panel is doing.
    void Say(std::string_view term) const;
    TextInput& Field() const { return *_field; }

private:
    void OnUpdate() override;
    void OnLateUpdate() override;

    Handle<Node> _replaced;
    Handle<Node> _panel;
    Handle<TextInput> _field;
    Handle<Label> _status;
    /// The field had the focus at the end of the last frame.
    bool _wasTyping = false;
};

} // namespace Corvel
