#pragma once

#include "ui/framework/UIScreenView.h"

namespace Corvel {

/// The party lobby.
// TODO(online/lobby): everything; it is not among the configured views, so it is never the current screen
class PartyScreenView final : public UIScreenView {
public:
    /// The friends list in its invite mode.
    void OpenPartyInvites() {}
};

} // namespace Corvel
