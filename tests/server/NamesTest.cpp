/*
 * Checks Names by its results: Clean must turn each given text into the expected one, and IsClean
 * must agree with that same table, so one row tests both. The second test holds IsId to a stricter
 * rule, where a text is accepted or refused as it stands and a caller may name further characters
 * to allow.
 */
#include "server/core/Names.h"

#include <gtest/gtest.h>

namespace Corvel::Server {
namespace {

TEST(Names, LoseWhatHidesStacksOrTurnsTheTextButKeepTheJoinsOfALanguage) {
    const struct {
        const char* Name;
        // A std::string, since the row of stacked marks builds its text at run time.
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
        {"line and paragraph separators", "Ann\u2028Lee\u2029", "AnnLee"},
        {"tag characters", "Bo\U000E0041\U000E0042\U000E007F", "Bo"},
        {"Hangul fillers", "\u115fBo\u3164\uffa0", "Bo"},
        {"a grapheme joiner", "Bo\u034fKa", "BoKa"},
        {"a musical beam", "Bo\U0001D173Ka", "BoKa"},
        {"an annotation and an embedded object", "Bo\ufff9Ka\ufffb\ufffc", "BoKa"},
        {"Khmer's inherent vowel", "Bo\u17b4Ka", "BoKa"},
        {"Mongolian's selectors on nothing and on Latin", "\u180bBo\u180c", "Bo"},
        {"a Mongolian selector on its letter", "\u182e\u180b", "\u182e\u180b"},
        {"selectors stacked", "Bo\ufe0f\ufe0f\ufe0e", "Bo\ufe0f"},
        {"a private and an unassigned character", "Bo\ue000\U0001FFFE", "Bo"},
        {"30 stacked marks",
         "Zo" +
             [] {
                 // Thirty marks on one letter must come back as four. The Tibetan row, with three
                 // on one letter, stays under that bound and must come back whole.
                 std::string marks;
                 for (int i = 0; i < 30; ++i) {
                     marks += "\u0301";
                 }
                 return marks;
             }(),
         "Zo\u0301\u0301\u0301\u0301"},
        {"a mark on nothing", "\u0301 \u0308Bo", " Bo"},
        {"Vietnamese, Hindi and Tibetan with their marks",
         "Nguye\u0302\u0303n \u0915\u094d\u0937\u093f \u0f56\u0f66\u0f92\u0fb2\u0f74\u0f56",
         "Nguye\u0302\u0303n \u0915\u094d\u0937\u093f \u0f56\u0f66\u0f92\u0fb2\u0f74\u0f56"},
        {"a heart, a keycap and a rainbow flag", "\u2764\ufe0f 1\ufe0f\u20e3 \U0001F3F3\ufe0f\u200d\U0001F308",
         "\u2764\ufe0f 1\ufe0f\u20e3 \U0001F3F3\ufe0f\u200d\U0001F308"},
        {"spaces alone", "  ", ""},
        {"an ideographic space, fillers and a blank pattern", "\u3000\u3164\u2800\u115f", ""},
        {"marks and overrides alone", "\u0301\u202e\u200b", ""},
    };
    for (const auto& each : cases) {
        // The row's name goes into the message because all rows share this loop, and a failed
        // EXPECT lets the next ones run.
        EXPECT_EQ(Names::Clean(each.Given), each.Clean) << each.Name;
        EXPECT_EQ(Names::IsClean(each.Given), !each.Given.empty() && each.Given == each.Clean) << each.Name;
    }
}

TEST(Names, AnIdIsMadeOfItsOwnCharactersAlone) {
    const auto id = [](std::string_view text, std::string_view alsoTaken = {}) { return Names::IsId(text, alsoTaken); };
    EXPECT_TRUE(id("e3b0c442-98fc-1c14-9afb-f4c8996fb924"));
    EXPECT_TRUE(id("Skin_Cloud.v2:gold"));
    // Braces, quotes and the comma pass here because they are named as also taken; the colon needs
    // no naming, as the id above shows.
    EXPECT_TRUE(id(R"({"s":"Cloud","o":null})", "{}\","));
    for (const auto* noId : {"", "a b", "\u202eHOST", "bell\a", "Ann\u00e9", "a/b"}) {
        EXPECT_FALSE(id(noId)) << noId;
    }
    // The length is given because a plain literal would end at the zero byte, leaving "nul", whose
    // letters alone would not test it.
    EXPECT_FALSE(id(std::string("nul\0", 4)));
}

} // namespace
} // namespace Corvel::Server
