#pragma once

#include "engine/art/Art.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Corvel {

class Node;

struct ModalChoice {
    /// Of the button's node.
    std::string Name;
    std::string Text;
    Action OnChosen{};
    /// For a dialog that there is no way past.
    bool KeepsOpen = false;
};

struct ModalDialogSpec {
    std::string Title;
    std::string Message;
    /// A sprite above the message, if any.
    std::string Art{};
    /// The last one is the main action.
    std::vector<ModalChoice> Choices;
};

/// What a phone would show as a system dialog: it lies over all views and loading screens, and ends only by a button.
class ModalDialog final : public Component {
public:
    static Ref<ModalDialog> Build(Node& parent, const ModalDialogSpec& spec);
    /// In the active scene.
    static Handle<ModalDialog> Show(const ModalDialogSpec& spec);
    /// Whether one stands over the game now: nothing under its dark layer can be reached.
    static bool AnyStands();

    void Dismiss() const;
    /// A line under the message, such as an address for the player to copy; empty takes it away.
    void ShowDetail(const std::string& text) const;

private:
    void OnEnable() override;
    void Choose(const ModalChoice& choice) const;
};

} // namespace Corvel
