#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {
class Label;
class TextInput;
} // namespace Corvel

namespace Corvel::Kit {

/// A keyboard on the screen for a player who holds a pad alone, as a phone's rises under a text field: it shows while
/// a field has the focus and the pad was used last. The keys' ring moves over its keys, A types the one in the ring
/// into the field, B ends the typing as Escape does, and "Done" ends it as Enter does.
class PadKeyboard final : public Component {
public:
    /// Over every canvas but the ring's, beside `parent`'s.
    static PadKeyboard& Build(Node& parent);
    /// The keyboard built last, while it lives; or null.
    static PadKeyboard* Current();
    /// Its keys while it shows, or null.
    static Node* Showing();
    /// The key that the ring goes to as it rises.
    static Node* FirstKey();

private:
    /// A key that types: its character among the letters, which Shift raises, and among the signs.
    struct Key {
        Handle<Label> label;
        std::string lower;
        std::string sign;
    };
    enum class Layer { Lower, Upper, Signs };

    /// The one that took the last frame: a restart of the game builds another.
    static void Remember(PadKeyboard& keyboard);
    void OnUpdate() override;
    void OnDisable() override;

    void Show(TextInput& field);
    void Hide();
    void Press(std::size_t key);
    void SetLayer(Layer layer);
    void ShowTyped();

    Handle<Node> _panel;
    Handle<Node> _firstKey;
    Handle<Label> _typed;
    /// On the key that turns to the signs and back.
    Handle<Label> _signs;
    std::vector<Key> _keys;
    Handle<TextInput> _field;
    Layer _layer = Layer::Lower;
};

} // namespace Corvel::Kit
