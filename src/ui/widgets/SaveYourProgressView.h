#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// The profile's invitation to sign in. The popup's column closes up by itself while it is hidden.
class SaveYourProgressView final : public Component {
public:
    static Ref<SaveYourProgressView> Build(Node& parent);

    /// For a player who is not signed in.
    void Show() const { Owner().SetActive(true); }
    void Hide() const { Owner().SetActive(false); }
};

} // namespace Corvel
