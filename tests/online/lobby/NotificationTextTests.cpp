#include "engine/math/Rect.h"
#include "engine/text/TextLayout.h"
#include "online/lobby/NotificationTextHelper.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

using NotificationTextTest = EngineTest;

TEST_F(NotificationTextTest, TheNameIsColouredAndItsTagsStayText) {
    EXPECT_EQ(NotificationTextHelper::FormatLocalized("Multiplayer/fl_online_notif", "Mika"),
              "<color=#506BD0>\u2068<noparse>Mika</noparse>\u2069</color> is online");
    EXPECT_EQ(NotificationTextHelper::FormatLocalized("Multiplayer/fl_online_notif", "Mika", "#3A58DA"),
              "<color=#3A58DA>\u2068<noparse>Mika</noparse>\u2069</color> is online");
    // Another player's name cannot close the quoting and style the rest of the banner.
    EXPECT_EQ(NotificationTextHelper::FormatLocalized("Multiplayer/fl_online_notif", "a</NoParse><size=300>b"),
              "<color=#506BD0>\u2068<noparse>a<size=300>b</noparse>\u2069</color> is online");
}

TEST_F(NotificationTextTest, EveryPlaceholderTakesTheName) {
    // No shipped text names the player twice yet; an unknown term stands for itself.
    EXPECT_EQ(NotificationTextHelper::FormatLocalized("{0} vs {0}", "Mika"),
              "<color=#506BD0>\u2068<noparse>Mika</noparse>\u2069</color> vs "
              "<color=#506BD0>\u2068<noparse>Mika</noparse>\u2069</color>");
    EXPECT_TRUE(TakeError("{0} vs {0}"));
    EXPECT_EQ(NotificationTextHelper::FormatLocalized("Multiplayer/pa_party_header", "Mika"),
              "<color=#506BD0>\u2068<noparse>Mika</noparse>\u2069</color>'s party");
}

// A friend's name in Arabic at the head of an English banner: the line still reads, and stands, from the left.
TEST_F(NotificationTextTest, ANameInAnotherScriptLeavesTheSentenceItsDirection) {
    TextLayout layout;
    layout.SetText(NotificationTextHelper::FormatLocalized("Multiplayer/fl_friend_added", "سامي"),
                   {.alignment = TextAlign::Left});
    layout.Arrange(Rect::FromMinSize({0.f, 0.f}, {1000.f, 100.f}));
    EXPECT_NEAR(layout.Extent().Min().x, 0.f, 0.01f);
}

} // namespace
} // namespace Corvel
