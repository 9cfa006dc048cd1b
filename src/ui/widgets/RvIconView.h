#pragma once

#include "engine/scene/Node.h"

namespace Corvel {

/// The video icon of a button, with a look for a loaded video and one for a video on its way.
class RvIconView final : public Component {
public:
    /// Either look may be absent.
    RvIconView(Handle<Node> loadedState, Handle<Node> loadingState)
        : _loadedState(std::move(loadedState)), _loadingState(std::move(loadingState)) {}

    /// Neither look shows until this is on. It hides the component's own switch, which has no effect here.
    void SetEnabled(bool isEnabled) {
        _isShown = isEnabled;
        UpdateLook();
    }

    void SetIsLoading(bool isLoading) {
        _isLoading = isLoading;
        UpdateLook();
    }

private:
    void UpdateLook() const {
        if (_loadedState) {
            _loadedState->SetActive(_isShown && !_isLoading);
        }
        if (_loadingState) {
            _loadingState->SetActive(_isShown && _isLoading);
        }
    }

    Handle<Node> _loadedState;
    Handle<Node> _loadingState;
    bool _isLoading = false;
    bool _isShown = false;
};

} // namespace Corvel
