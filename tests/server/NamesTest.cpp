#include "server/core/Names.h"

#include <gtest/gtest.h>

namespace Corvel::Server {
namespace {

TEST(Names, LoseWhatHidesOrTurnsTheTextButKeepTheJoinsOfALanguage) {
    const struct {
        const char* Name;
        std::string Given;
        std::string Clean;
    } cases[] = {
        {"an override and a bell", "HOST\u202e\a", "HOST"},
        {"marks of direction", "\u200fAli\u200e", "Ali"},
        {"a zero width space", "Ann\u200bie", "Annie"},
        {"a Persian non-joiner between two letters", "\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645",
         "\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645"},
        {"an emoji of three held by joiners", "\U0001F468\u200d\U0001F469\u200d\U0001F467",
         "\U0001F468\u200d\U0001F469\u200d\U0001F467"},
        {"joiners at the ends", "\u200dBo\u200c", "Bo"},
        {"a joiner beside a space", "Bo \u200dKa", "Bo Ka"},
        {"two joiners in a row", "Bo\u200c\u200cKa", "Bo\u200cKa"},
        {"a joiner beside an override", "Bo\u200d\u202eKa", "BoKa"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Names::Clean(each.Given), each.Clean) << each.Name;
    }
}

} // namespace
} // namespace Corvel::Server
