#include "online/lobby/NotificationTextHelper.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

using NotificationTextTest = EngineTest;

TEST_F(NotificationTextTest, TheNameIsColouredAndItsTagsStayText) {
    EXPECT_EQ(NotificationTextHelper::FormatLocalized("Multiplayer/fl_online_notif", "Mika"),
              "<color=#506BD0><noparse>Mika</noparse></color> is online");
    EXPECT_EQ(NotificationTextHelper::FormatLocalized("Multiplayer/fl_online_notif", "Mika", "#3A58DA"),
              "<color=#3A58DA><noparse>Mika</noparse></color> is online");
    // Another player's name cannot close the quoting and style the rest of the banner.
    EXPECT_EQ(NotificationTextHelper::FormatLocalized("Multiplayer/fl_online_notif", "a</NoParse><size=300>b"),
              "<color=#506BD0><noparse>a<size=300>b</noparse></color> is online");
}

TEST_F(NotificationTextTest, EveryPlaceholderTakesTheName) {
    // No shipped text names the player twice yet; an unknown term stands for itself.
    EXPECT_EQ(NotificationTextHelper::FormatLocalized("{0} vs {0}", "Mika"),
              "<color=#506BD0><noparse>Mika</noparse></color> vs <color=#506BD0><noparse>Mika</noparse></color>");
    EXPECT_TRUE(TakeError("{0} vs {0}"));
    EXPECT_EQ(NotificationTextHelper::FormatLocalized("Multiplayer/pa_party_header", "Mika"),
              "<color=#506BD0><noparse>Mika</noparse></color>'s party");
}

} // namespace
} // namespace Corvel
