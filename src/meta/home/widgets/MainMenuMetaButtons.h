#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class CanvasGroup;
class Node;
class PartyModeButton;
class RectTransform;
class XPRoadMainMenuButton;

enum class ProgressionMode;

/// The party button at the left of the home screen and the XP road at its right. While only one of them shows, a
/// placeholder balances it.
class MainMenuMetaButtons final : public AsyncBehaviour {
public:
    /// Covers `parent`, with the buttons `top` below its upper edge.
    static Ref<MainMenuMetaButtons> Build(Node& parent, float top);

    /// Builds what is missing. True when either button shows.
    bool TryInitialize();
    /// The pair is for the world only.
    void ApplyProgressionMode(ProgressionMode mode);
    /// Outwards.
    void SetHorizontalOffset(float offset, bool animated);

    const Handle<XPRoadMainMenuButton>& XpRoadButton() const { return _xpButton; }
    const Handle<PartyModeButton>& PartyButton() const { return _partyButton; }

private:
    struct Side {
        /// Slides off the screen with the other surroundings.
        Handle<RectTransform> Layout;
        /// Inside that, moves and fades with the progression mode.
        Handle<CanvasGroup> Slot;
        Handle<Node> Placeholder;
        /// 1 when the middle of the screen is to its right, else -1.
        float Inwards = 1.f;
    };

    static Side BuildSide(Node& parent, float top, float inwards);
    /// The card of a locked party, which says how it opens.
    static Node& BuildPlaceholder(Node& slot);
    static void SetPlaceholder(Side& side, bool isShown);

    void OnStart() override;
    void CreateButtons();
    void OnProgressionModeChanged(ProgressionMode mode);

    Side _left;
    Side _right;
    Handle<PartyModeButton> _partyButton;
    Handle<XPRoadMainMenuButton> _xpButton;
    Tween _swapSequence;
};

} // namespace Corvel
