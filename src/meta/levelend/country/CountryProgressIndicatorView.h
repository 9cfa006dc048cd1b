#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class Label;

/// The painted percentage, on a tag under an island. It is hidden until it is asked for.
class CountryProgressIndicatorView final : public Component {
public:
    static Ref<CountryProgressIndicatorView> Build(Node& parent);

    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool isEnabled) { _isEnabled = isEnabled; }
    void SetVisible(bool visible);
    void SetFill(float fill);

private:
    Handle<Node> _tag;
    Handle<Label> _percent;
    bool _isEnabled = false;
};

} // namespace Corvel
