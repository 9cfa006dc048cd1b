/*
 * Checks how SaveFormat::Claim treats the mark that records a save's layout. An absent, older or
 * unreadable mark is replaced by the current one, while a newer layout is refused with
 * SaveFolderError and its mark stays untouched.
 */
#include "engine/platform/Files.h"
#include "engine/platform/SaveFormat.h"
#include "engine/platform/SingleInstance.h"
#include "engine/runtime/Application.h"
#include "support/EngineTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <string>

namespace Corvel {
namespace {

using testing::HasSubstr;
using SaveFormatTest = EngineTest;

TEST_F(SaveFormatTest, ASaveOfThisLayoutOrAnOlderOneIsMarkedAsThisReleasesAndANewerOneIsLeftAsItIs) {
    const auto save = TempFolder() / "save";
    // A mark has two lines: the layout's number, then the version of the release that wrote it.
    const std::string ours = fmt::format("{}\n{}\n", SaveFormat::Current, Application::Version);
    struct Case {
        const char* Name;
        const char* Mark;
    };
    for (const Case& each : {Case{"no mark, as before the marks", nullptr}, Case{"an older release's", "1\n0.9.0\n"},
                             Case{"a mark that cannot be read", "layout two\n"}, Case{"an empty one", ""}}) {
        // Removes the mark left by the case before, so the case without one really starts without
        // one.
        Files::Delete(save);
        if (each.Mark) {
            Files::Replace(SaveFormat::PathIn(save), each.Mark);
        }
        SaveFormat::Claim(save);
        EXPECT_EQ(Files::Read(SaveFormat::PathIn(save)), ours) << each.Name;
    }

    struct Newer {
        const char* Mark;
        const char* Named;
    };
    // "2" is already too new, and its second line gives the version to name. "9" has no second
    // line, so the message falls back to general words.
    for (const Newer& each : {Newer{"2\n1.3.0\n", "last played with Corvel 1.3.0"},
                              Newer{"9", "last played with a newer version of Corvel"}}) {
        Files::Replace(SaveFormat::PathIn(save), each.Mark);
        try {
            SaveFormat::Claim(save);
            ADD_FAILURE() << "a save of a newer layout was claimed: " << each.Mark;
        } catch (const SaveFolderError& refused) {
            EXPECT_THAT(refused.what(), HasSubstr(each.Named));
            EXPECT_THAT(refused.what(), HasSubstr("Install the latest version"));
            EXPECT_THAT(refused.what(), HasSubstr(Application::Version));
        }
        // Read after the refusal, this shows that Claim compares layouts before it writes anything
        // to the mark.
        EXPECT_EQ(Files::Read(SaveFormat::PathIn(save)), each.Mark) << "left as the newer release wrote it";
    }
}

} // namespace
} // namespace Corvel
