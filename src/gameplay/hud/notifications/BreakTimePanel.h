#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Node.h"

#include <string>
#include <string_view>

namespace Corvel {

class Label;
class RectTransform;

/// The card with the seconds left until a break, which slides in from the left edge of the screen.
class BreakTimePanel {
public:
    static constexpr std::string_view TickSound = "Breaktime_Clock";

    static std::string FormatClock(int missingTime);

    /// `parent` is a place on that edge. It starts hidden.
    void Build(Node& parent, const Color& color);
    bool IsShown() const;
    void SetClock(std::string_view text) const;
    void Show() const;
    void Hide(bool instantly, Action onHidden = {}) const;

private:
    Handle<RectTransform> _content;
    Handle<Label> _clockText;
};

} // namespace Corvel
