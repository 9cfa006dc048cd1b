#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Corvel {

class Label;

/// Some lines of text for a developer, over the game, renewed about once a second. The panel can be dragged.
class DebugTextPanel : public Component {
protected:
    enum class Corner { TopLeft, TopRight };

    /// How the panel looks, on the 1080 x 1920 canvas.
    struct Look {
        float Width = 420.f;
        float FontSize = 36.f;
        float Padding = 12.f;
        float Opacity = 0.45f;
        /// From the top of the screen.
        float Top = 20.f;
    };

    /// For a template. The names of the nodes start with `prefix`.
    void BuildPanel(const std::string& prefix, Corner corner, const Look& look);
    void BuildPanel(const std::string& prefix, Corner corner);

private:
    virtual std::string Text() const = 0;

    void OnEnable() override { RefreshText(); }
    void OnUpdate() override;
    void RefreshText() const;

    Handle<Label> _textDisplay;
};

} // namespace Corvel
