/*
 * Steers the game's on-screen keyboard with gamepad presses alone. Typing splits text into key
 * names; each is looked up among the reachable controls, walked to with the cross and pressed with
 * A. The focus ring is the shared state: a walk starts wherever the last one left it.
 */
#include "journeys/PadKeys.h"

#include "drive/Driver.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/RectTransform.h"
#include "engine/platform/window/Gamepads.h"
#include "engine/scene/Node.h"
#include "ui/kit/parts/KeyboardFocus.h"
#include "ui/kit/parts/PadKeyboard.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

namespace Corvel {
namespace {

/// Keys whose middles lie closer than this, up and down, stand in one row.
constexpr float RowHeight = 20.f;
/// More presses of the cross than the keyboard is wide and high.
constexpr int MostSteps = 24;

std::string PathOfRing() {
    const Handle<Node> ring = Kit::KeyboardFocus::Focused();
    return ring ? CanvasQuery::PathOf(*ring) : std::string("(nowhere)");
}

} // namespace

void PressPadKey(Driver& game, std::string_view key) {
    const Node* keyboard = Kit::PadKeyboard::Showing();
    ASSERT_TRUE(keyboard) << "the pad's keyboard shows";
    Handle<Node> target;
    for (const ReachableControl& control : CanvasQuery::Controls()) {
        if (control.node->IsWithin(*keyboard) && control.node->Name() == key) {
            target = control.node;
        }
    }
    ASSERT_TRUE(target) << key;
    const auto middle = [](const Node& node) { return node.Get<RectTransform>()->WorldCenter(); };
    // Focus is read afresh each step because a press moves it. If it is lost, or MostSteps runs
    // out, the assertion below returns before A can press a wrong key.
    for (int step = 0; step < MostSteps && Kit::KeyboardFocus::Focused() && Kit::KeyboardFocus::Focused() != target;
         ++step) {
        const Vector3 at = middle(*Kit::KeyboardFocus::Focused());
        const Vector3 to = middle(*target);
        // Rows come first: from (100, 40) to (200, 90) the gap of 50 exceeds RowHeight, so Up is
        // pressed; Right follows once the rows match.
        if (std::abs(to.y - at.y) > RowHeight) {
            game.Press(to.y > at.y ? PadButton::Up : PadButton::Down);
        } else {
            game.Press(to.x > at.x ? PadButton::Right : PadButton::Left);
        }
    }
    ASSERT_EQ(Kit::KeyboardFocus::Focused(), target)
        << "the cross reaches " << key << ", the ring is on " << PathOfRing();
    game.Press(PadButton::A);
}

void TypeOnPadKeys(Driver& game, std::string_view text) {
    for (const char letter : text) {
        // std::isupper and std::tolower are undefined for negative char values, hence the unsigned
        // cast.
        const auto code = static_cast<unsigned char>(letter);
        if (letter == ' ') {
            PressPadKey(game, "Space");
            continue;
        }
        if (std::isupper(code)) {
            PressPadKey(game, "Shift");
        }
        PressPadKey(game, std::string(1, static_cast<char>(std::tolower(code))));
    }
}

} // namespace Corvel
