/*
 * Checks the platform layer against the real file system, the process environment and the built
 * launch files. Tests that write files do so under the data directory or a temporary folder. Tests
 * that change environment variables keep the former values and put them back at their end, as the
 * environment is shared by the whole process. The locale override is shared too, so tests that set
 * it finish by setting it to an empty name.
 */
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Files.h"
#include "engine/platform/HeapSettings.h"
#include "engine/platform/Links.h"
#include "engine/platform/Locale.h"
#include "engine/platform/MappedFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/window/ShaderCacheMark.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <tuple>

namespace Corvel {
namespace {

using PlatformTest = EngineTest;

TEST_F(PlatformTest, SecretsAreReadableByTheirOwnerAlone) {
    using std::filesystem::perms;
    const auto path = Paths::Data("keys/token");
    // The file exists first with ordinary visibility, so the second Replace must narrow the rights
    // of a path already in use, not just create a new file with narrow ones.
    Files::Replace(path, "open");
    Files::Replace(path, "secret", FileVisibility::OwnerOnly);
    EXPECT_EQ(std::filesystem::status(path).permissions(), perms::owner_read | perms::owner_write);
    // The folder holds the file alone, so replacing it left no temporary file beside it.
    EXPECT_EQ(Files::List(path.parent_path()), std::vector{path});
    EXPECT_FALSE(Files::ReadIfExists(Paths::Data("keys/other")));
    // A missing file is an ordinary empty answer, but something that exists and cannot be read as
    // a file is an error.
    EXPECT_THROW(Files::ReadIfExists(path.parent_path()), FileError);
}

TEST_F(PlatformTest, EachDataDirectoryIsOneDevice) {
    const std::string id = DeviceInfo::UniqueIdentifier();
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(), id);
    Paths::SetDataDirectory(TempFolder() / "second");
    // An identifier cached at the first call for the whole process would fail here, as it must
    // follow the data directory.
    EXPECT_NE(DeviceInfo::UniqueIdentifier(), id);
    Paths::SetDataDirectory({});
}

TEST_F(PlatformTest, AMappedFileIsReadWithoutACopyAndOutlivesItsFile) {
    const auto path = Paths::Data("pages/page");
    Files::Replace(path, "pixels");
    const auto mapped = MappedFile::Open(path);
    ASSERT_TRUE(mapped);
    // On Linux, removing a file takes away its name, while a mapping keeps the contents until it
    // is unmapped.
    std::filesystem::remove(path);
    const std::span<const std::uint8_t> bytes = mapped->Bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "pixels");

    // A mapping of zero length is an error to the system, so an empty file yields no mapping, just
    // as a missing one does.
    Files::Replace(path, "");
    EXPECT_FALSE(MappedFile::Open(path)) << "empty";
    EXPECT_FALSE(MappedFile::Open(Paths::Data("pages/none")));
    EXPECT_FALSE(MappedFile::Open(path.parent_path())) << "a folder";
}

TEST(HeapSettings, AChildGetsTheSettingsBesideThoseThisProcessWasGiven) {
    const char* given = std::getenv("GLIBC_TUNABLES");
    // The value is copied because later setenv and unsetenv calls may change or free the text that
    // getenv points to.
    const std::optional<std::string> before = given ? std::optional<std::string>(given) : std::nullopt;
    const std::string settings(HeapSettings::Tunables);
    // Settings are joined by colons, with none left over when nothing was given. The last case
    // ends in the game's settings plus a "0", which makes another value: a plain substring search
    // would take it for the game's own and add nothing.
    const struct {
        std::optional<std::string> Given;
        std::string Child;
    } cases[] = {
        {std::nullopt, settings},
        {"", settings},
        {"glibc.malloc.check=3", "glibc.malloc.check=3:" + settings},
        {"glibc.malloc.check=3:" + settings, "glibc.malloc.check=3:" + settings},
        // A setting of the game's left out, or only the start of one, is added.
        {"glibc.malloc.hugetlb=1", "glibc.malloc.hugetlb=1:" + settings},
        {"glibc.malloc.check=3:" + settings + "0", "glibc.malloc.check=3:" + settings + "0:" + settings},
    };
    for (const auto& [value, child] : cases) {
        value ? setenv("GLIBC_TUNABLES", value->c_str(), 1) : unsetenv("GLIBC_TUNABLES");
        EXPECT_EQ(HeapSettings::ForChild(), child) << value.value_or("none");
    }
    before ? setenv("GLIBC_TUNABLES", before->c_str(), 1) : unsetenv("GLIBC_TUNABLES");
}

TEST(HeapSettings, TheDesktopEntryStartsTheGameWithThemAfterTheSessionsSoThatItNeedNotStartAgain) {
    const std::string entry = Files::Read(Paths::Built("dist/com.quorvin.corvel.desktop"));
    int commands = 0;
    // The newline in the pattern keeps a key that merely ends in "Exec=", such as TryExec, from
    // counting. The next search starts at + 1, past the match just found.
    for (std::size_t at = entry.find("\nExec="); at != std::string::npos; at = entry.find("\nExec=", at + 1)) {
        // With the match at 10 and the next newline at 40, this takes 40 - 10 - 1 = 29 characters
        // from 11 on, without either newline. On a last line without a newline the length is huge,
        // and substr stops at the end.
        const std::string line = entry.substr(at + 1, entry.find('\n', at + 1) - at - 1);
        EXPECT_TRUE(line.starts_with("Exec=/") && line.find("/libexec/corvel/start ") != std::string::npos) << line;
        ++commands;
    }
    EXPECT_EQ(commands, 4) << "the game's own command and its three actions";
    const std::string start = Files::Read(Paths::Built("dist/corvel-start"));
    // Doubled braces are fmt's way to write single ones. The shell's ":+" yields the former value
    // and a colon only if that value is set and not empty, so "a=1" becomes "a=1:" followed by the
    // settings.
    EXPECT_NE(
        start.find(fmt::format(R"(GLIBC_TUNABLES="${{GLIBC_TUNABLES:+$GLIBC_TUNABLES:}}{}")", HeapSettings::Tunables)),
        std::string::npos)
        << start;
}

TEST_F(PlatformTest, AShaderCacheMarkHoldsOnlyForTheBuildAndDriverThatSetIt) {
    const auto file = Paths::Data("cache/shaders-compiled");
    const ShaderCacheMark mark(file, "corvel 1\nllvmpipe 15\n");
    EXPECT_FALSE(mark.IsSet()) << "never set";
    mark.Set();
    EXPECT_TRUE(mark.IsSet());
    EXPECT_FALSE(ShaderCacheMark(file, "corvel 2\nllvmpipe 15\n").IsSet()) << "another build or driver";

    // A folder where the file should be cannot be read or written: the mark is simply not set.
    Files::Delete(file);
    Files::CreateDirectories(file);
    EXPECT_FALSE(mark.IsSet());
    mark.Set();
    EXPECT_FALSE(mark.IsSet());
}

TEST(Links, OnlyWebAndMailLinksArePassedOn) {
    // The good link must come first: the other three have to leave it as the last one requested.
    // The last of them is refused for its line break, despite its https start.
    for (const char* url : {"https://example.org/a?b=c", "file:///etc/passwd", "--help", "https://example.org/\nx"}) {
        Links::Open(url);
        EXPECT_EQ(Links::LastRequested(), "https://example.org/a?b=c");
    }
}

TEST(Locale, ReadsTheSystemsNames) {
    Locale::Override("pt_BR.UTF-8");
    // Three answers are joined into one text: "pt", "BR" and the decimal comma. The "C" locale
    // below gives "en", no region and a point.
    EXPECT_EQ(Locale::Language() + Locale::Region() + Locale::Symbols().Decimal, "ptBR,");
    Locale::Override("C.UTF-8");
    EXPECT_EQ(Locale::Language() + Locale::Region() + Locale::Symbols().Decimal, "en.");
    Locale::Override("");
}

// The desktop's list of languages chooses the texts' language before its locale does, as in every translated program,
// but not in a "C" locale, which asks for none.
TEST(Locale, TheDesktopsLanguagesComeFirst) {
    const auto kept = [](const char* variable) -> std::optional<std::string> {
        const char* value = std::getenv(variable);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto restore = [](const char* variable, const std::optional<std::string>& value) {
        value ? setenv(variable, value->c_str(), 1) : unsetenv(variable);
    };
    const std::array<const char*, 4> variables{"LANGUAGE", "LANG", "LC_ALL", "LC_MESSAGES"};
    std::array<std::optional<std::string>, 4> before;
    std::ranges::transform(variables, before.begin(), kept);
    // LC_ALL and LC_MESSAGES outrank LANG, so either one, if set on the machine, would hide the
    // LANG of the cases.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"en_US.UTF-8", "fr_FR:en", "fr-FR"},
        {"en_US.UTF-8", "pt_BR", "pt-BR"},
        {"de_DE.UTF-8", "", "de-DE"},
        {"C.UTF-8", "fr_FR:en", "en"},
        {"C", "ja", "en"},
    };
    for (const auto& [lang, languages, expected] : cases) {
        setenv("LANG", lang, 1);
        setenv("LANGUAGE", languages, 1);
        // This comes after the variables are changed, so that Tag answers for the new ones. From
        // "fr_FR:en" the first entry wins, giving "fr-FR"; an empty list leaves the choice to
        // LANG.
        Locale::Override("");
        EXPECT_EQ(Locale::Tag(), expected) << lang << " with " << languages;
    }
    for (std::size_t index = 0; index < variables.size(); ++index) {
        restore(variables[index], before[index]);
    }
    Locale::Override("");
}

// A store's price is written as the player's region writes money, in Latin digits even in Arabic, where a mark holds
// "US$" together at the end of a line that reads from the right.
TEST(Locale, WritesPricesAsTheRegionDoes) {
    const std::pair<const char*, const char*> cases[] = {
        {"C.UTF-8", "$2.99"},           {"en_US.UTF-8", "$2.99"},
        {"de_DE.UTF-8", "2,99\u00a0$"}, {"fr_FR.UTF-8", "2,99\u00a0$US"},
        {"ja_JP.UTF-8", "$2.99"},       {"ar_SA.UTF-8", "\u200f2.99\u00a0US$\u200e"},
    };
    for (const auto& [name, expected] : cases) {
        Locale::Override(name);
        EXPECT_EQ(Locale::FormatMoney(2.99, "USD"), expected) << name;
    }
    Locale::Override("ar_EG.UTF-8");
    // The amount is grouped and padded to two decimals. Only the number is searched for, as a
    // currency sign and direction marks may stand around it.
    EXPECT_NE(Locale::FormatMoney(1234.5, "USD").find("1,234.50"), std::string::npos)
        << Locale::FormatMoney(1234.5, "USD");
    Locale::Override("");
}

// A share is written as the language writes it: the sign after a no-break space in German, French and Russian,
// before the number in Turkish, held left to right in Arabic; a minus stays in front of the whole.
TEST(Locale, WritesSharesAsTheLanguageDoes) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"en", "18.49%", "-5%"},
        {"de", "18.49\u00a0%", "-5\u00a0%"},
        {"fr", "18.49\u00a0%", "-5\u00a0%"},
        {"ru", "18.49\u00a0%", "-5\u00a0%"},
        {"tr", "%18.49", "-%5"},
        {"ar", "18.49\u200e%\u200e", "-5\u200e%\u200e"},
        {"ja", "18.49%", "-5%"},
        {"xx-unknown", "18.49%", "-5%"},
    };
    for (const auto& [tag, share, discount] : cases) {
        // Apply takes a number already written as text and leaves its decimal point alone, even in
        // German. In Turkish "-5" becomes "-%5" and not "%-5", so the minus has to be split off
        // first.
        const PercentForm form = PercentForm::Of(tag);
        EXPECT_EQ(form.Apply("18.49"), share) << tag;
        EXPECT_EQ(form.Apply("-5"), discount) << tag;
    }
}

} // namespace
} // namespace Corvel
