#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace Corvel {

class Label;
class Node;
class TextInput;

/// Points the game at another server, over the settings: a friend's, by the address that it printed, or back to the
/// one that the game came with. The game starts again on the server chosen.
class ServerPanel final : public Component {
public:
    /// Covers `parent`, and is hidden at first. While it shows, it takes the place of `replaced`.
    static Ref<ServerPanel> Build(Node& parent, Node& replaced);

    void Show();
    void Hide() const;

private:
    void OnUpdate() override;
    void OnLateUpdate() override;
    void Connect();
    void UseDefault();
    void Refuse(std::string_view term) const;

    Handle<Node> _replaced;
    Handle<Node> _panel;
    Handle<Label> _current;
    Handle<Label> _fingerprint;
    Handle<TextInput> _address;
    Handle<Label> _status;
    Handle<Node> _defaultButton;
    /// The field had the focus at the end of the last frame, so that Escape, which ends typing, closes the panel too.
    bool _wasTyping = false;
};

} // namespace Corvel
