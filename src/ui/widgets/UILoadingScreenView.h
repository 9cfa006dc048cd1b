#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class CanvasGroup;

/// Keeps its node across scenes until the game has loaded, and then fades it away.
class UILoadingScreenView final : public Component {
public:
    /// Either may be absent. The background goes at once.
    explicit UILoadingScreenView(Handle<CanvasGroup> loadingCanvasGroup, Handle<Node> background = {})
        : _loadingCanvasGroup(std::move(loadingCanvasGroup)), _background(std::move(background)) {}

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnGameLoaded();

    Handle<CanvasGroup> _loadingCanvasGroup;
    Handle<Node> _background;
};

} // namespace Corvel
