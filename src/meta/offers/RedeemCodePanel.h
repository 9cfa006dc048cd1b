#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace Corvel {

class Label;
class Node;
class TextInput;

/// Takes a promotion code, over the settings. Each code pays once.
class RedeemCodePanel final : public Component {
public:
    /// The codes that were redeemed, joined by ';'.
    static constexpr std::string_view UsedCodesKey = "rdm_ued";

    /// Covers `parent`, and is hidden at first. While it shows, it takes the place of `replaced`.
    static Ref<RedeemCodePanel> Build(Node& parent, Node& replaced);

    Event<> RewardGranted;

    void Show();
    void Hide() const;

private:
    void OnUpdate() override;
    void OnLateUpdate() override;
    void Redeem();
    void Refuse(std::string_view term) const;

    Handle<Node> _replaced;
    Handle<Node> _panel;
    Handle<TextInput> _code;
    Handle<Label> _status;
    /// The field had the focus at the end of the last frame, so that Escape, which ends typing, closes the panel too.
    bool _wasTyping = false;
};

} // namespace Corvel
