/*
 * Builds the popup's node tree in code and stores the handles that its other methods work on. The
 * buttons have to be set before Wake, since OnEnable dereferences them unchecked.
 */
#include "online/lobby/bonus/PartyForceUpdatePopup.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<PartyForceUpdatePopup> PartyForceUpdatePopup::Build(Node& parent) {
    Draft root(parent, "PartyForceUpdate");
    auto& view = root->Add<PartyForceUpdatePopup>();
    const auto popup = Popup(view.CreateContent(UITransitions::Popup()), {}, Tones::Neutral);
    view._titleText = popup.ribbon.label;
    view._closeButton = Kit::CloseButton(popup);
    const auto tray = Tray(popup).Height(300.f);
    Icon(tray, "rocket", 200.f).On(Anchor::Center);
    view._messageText = Paragraph(popup).Named("Message");
    // An address has no breaks to wrap at: it shrinks to the panel instead.
    view._addressText = Paragraph(popup, {}, Theme::SmallText).Named("Detail").Tint(Tones::Neutral.shade).Hidden();
    view._updateButton = TextButton(popup, "Update", "Multiplayer/pa_update", Tones::Go).Width(560.f);
    const auto later = DeclineRow(popup, "NoThanks");
    // One row fills two handles: the node that is shown or hidden, and the button whose click
    // closes the popup.
    view._noThanksButton = later.GetNode();
    view._noThanksView = later;
    return root.Wake(view);
}

} // namespace Corvel
