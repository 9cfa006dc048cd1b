/*
 * Checks in a table how far a name tag is slid sideways to stay whole on the screen, given its
 * player's position and its own width.
 */
#include "ui/playerhud/PlayerHudView.h"

#include <gtest/gtest.h>

namespace Corvel {
namespace {

// On a screen 540 wide the sides keep a margin of 18.
TEST(NameTagSlide, KeepsATagWholeAndClearOfTheScreensSides) {
    struct Case {
        const char* what;
        float center;
        float width;
        float slide;
    };
    constexpr float Screen = 540.f;
    // A tag of 100 may have its middle between 18 + 50 = 68 and 540 - 68 = 472, so 520 gives -48.
    // Left of the edge the slide stays at 68.
    const Case cases[] = {
        {"in the middle it stays over its player", 270.f, 100.f, 0.f},
        {"just clear of the left margin", 68.f, 100.f, 0.f},
        {"near the left side it slides right", 40.f, 100.f, 28.f},
        {"near the right side it slides left", 520.f, 100.f, -48.f},
        {"over a player on the very edge it is still whole", 0.f, 100.f, 68.f},
        {"a player who runs out of view takes it along", -30.f, 100.f, 68.f},
        {"one wider than the room stands in the middle", 200.f, 600.f, 70.f},
    };
    for (const Case& each : cases) {
        EXPECT_FLOAT_EQ(PlayerHudView::SlideOntoScreen(each.center, each.width, Screen), each.slide) << each.what;
    }
}

} // namespace
} // namespace Corvel
