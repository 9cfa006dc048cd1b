#pragma once

#include "engine/scene/Component.h"

namespace Corvel::Kit {

/// Lets Escape, or a pad's B, click the button beside it whenever the pointer could.
class EscapeShortcut final : public Component {
private:
    void OnUpdate() override;
    void OnLateUpdate() override;
    bool IsReachable() const;

    /// Judged at the end of the last frame, so that the press that ends typing or closes one panel closes no other.
    bool _isArmed = false;
};

} // namespace Corvel::Kit
