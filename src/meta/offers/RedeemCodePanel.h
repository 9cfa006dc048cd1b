#pragma once

#include "engine/object/Event.h"
#include "ui/widgets/FieldPanel.h"

#include <string>
#include <string_view>

namespace Corvel {

class Button;
class Node;

/// Takes a promotion code, over the settings. Each code pays once.
class RedeemCodePanel final : public FieldPanel {
public:
    /// The codes that were redeemed, joined by ';'.
    static constexpr std::string_view UsedCodesKey = "rdm_ued";

    /// Covers `parent`, and is hidden at first. While it shows, it takes the place of `replaced`.
    static Ref<RedeemCodePanel> Build(Node& parent, Node& replaced);

    Event<> RewardGranted;

    void Show();

private:
    /// A field with no code in it sends nothing: the button waits for one, and Enter does nothing.
    void OnCodeChanged(const std::string& text);
    void Redeem();

    Handle<Button> _redeem;
};

} // namespace Corvel
