/*
 * Turns one line of text into an action on the running game and a JSON answer. The line is split
 * into a command name and its arguments, the name is looked up in a table, and the row's function
 * runs once the word count fits. Functions report bad input by throwing, and the public entry
 * point turns whatever is thrown into an answer with "ok" false and an error text. The same table
 * supplies the usage list, so a new command needs just a new row.
 */
#include "drive/DriveCommands.h"

#include "core/services/ServiceController.h"
#include "drive/Driver.h"
#include "drive/Words.h"
#include "economy/CurrenciesController.h"
#include "engine/data/Enum.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/platform/window/Gamepads.h"
#include "engine/runtime/Log.h"
#include "skins/SkinController.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <sstream>
#include <vector>

namespace Corvel {
namespace {

// Trimmed from the end of a command's text, including the carriage return of a line that ended in
// CR LF.
constexpr std::string_view Blanks = " \t\r";

/// What follows a command's name: as it stands, for texts and paths with spaces in them, and as words.
struct Arguments {
    std::string text;
    std::vector<std::string> words;

    // Does not check the index: the row's word count, tested before the function runs, guarantees
    // that the word exists. A command that takes any text must check the count itself, as Tap
    // does.
    float Number(std::size_t index) const { return ReadNumber<float>(words[index]); }
    // Uses two words, so the one after the index must exist too.
    Vector2 Point(std::size_t index) const { return {Number(index), Number(index + 1)}; }
};

struct Command {
    static constexpr int AnyText = -1;

    std::string_view name;
    std::string_view usage;
    int wordCount;
    // A plain function pointer, so the table can be constexpr; its lambdas must not capture.
    void (*run)(Driver& driver, const Arguments& arguments, Json& answer);

    bool Accepts(const Arguments& arguments) const {
        // Even a command that takes any text needs at least one word, so "type" alone is answered
        // with its usage.
        return wordCount == AnyText ? !arguments.words.empty() : std::ssize(arguments.words) == wordCount;
    }
};

void Tap(Driver& driver, const Arguments& arguments, Json&) {
    // Two words that start with a number are a point: "tap 120 300" taps at (120, 300). All else
    // is a path, spaces included, and so is a path of two words whose first is not a number.
    if (arguments.words.size() == 2 && TryReadNumber<float>(arguments.words[0])) {
        driver.Tap(arguments.Point(0));
    } else {
        driver.Tap(arguments.text);
    }
}

void Steer(Driver& driver, const Arguments& arguments, Json&) {
    // No value stands for letting go of the steering, which differs from steering at 0 degrees.
    driver.Steer(arguments.text == "off" ? std::nullopt : std::optional(arguments.Number(0)));
}

// clang-format off
/// The keys by name, in the order of `Key`.
constexpr std::string_view KeyNames[] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "left", "right", "up", "down", "home", "end", "pageup", "pagedown",
    "escape", "enter", "space", "tab", "backspace", "delete", "shift", "control", "alt",
};
// clang-format on
static_assert(std::size(KeyNames) == static_cast<std::size_t>(Key::Count));

/// In any case.
Key KeyNamed(const std::string& name) {
    // Takes unsigned char because std::tolower is undefined for negative values. The given letter
    // alone is lowered, so the names in the table must stay in lower case.
    const auto sameLetter = [](unsigned char given, unsigned char known) { return std::tolower(given) == known; };
    const auto* const found = std::ranges::find_if(
        KeyNames, [&](std::string_view known) { return std::ranges::equal(name, known, sameLetter); });
    if (found == std::end(KeyNames)) {
        throw DriveError(fmt::format("there is no key '{}'", name));
    }
    // The position in the table is the key's value, so a name put in the wrong place would press
    // another key.
    return static_cast<Key>(found - std::begin(KeyNames));
}

/// A key, or modifiers and a key: "control+v", "control+shift+tab". A "+" alone, or last, is no key.
void Press(Driver& driver, const Arguments& arguments, Json&) {
    const std::string& name = arguments.text;
    std::vector<Key> held;
    std::size_t start = 0;
    // For "control+shift+tab" the signs at 7 and 13 cut off "control" and "shift", and "tab"
    // remains from 14. A final "+" ends the loop, so "control+" is looked up as one name and
    // refused.
    for (std::size_t plus = name.find('+'); plus != std::string::npos && plus + 1 < name.size();
         plus = name.find('+', start)) {
        // Names are resolved before anything is pressed, so a misspelt one leaves no key held
        // down.
        held.push_back(KeyNamed(name.substr(start, plus - start)));
        start = plus + 1;
    }
    const Key key = KeyNamed(name.substr(start));
    if (held.empty()) {
        driver.Press(key);
        return;
    }
    driver.Press(held, key);
}

/// A pad's button by name, in the order of `PadButton`.
constexpr std::string_view PadButtonNames[] = {"a",    "b",    "x",     "back", "start", "up",
                                               "down", "left", "right", "lb",   "rb"};

void PressPad(Driver& driver, const Arguments& arguments, Json&) {
    // Unlike key names, these must match exactly, in lower case. The list in the error text is
    // written by hand and has to follow the table.
    const auto* const found = std::ranges::find(PadButtonNames, arguments.text);
    if (found == std::end(PadButtonNames)) {
        throw DriveError(fmt::format(
            "there is no pad button '{}' (a, b, x, back, start, up, down, left, right, lb, rb)", arguments.text));
    }
    driver.Press(static_cast<PadButton>(found - std::begin(PadButtonNames)));
}

void Focus(Driver& driver, const Arguments& arguments, Json&) {
    // Any other word is refused here, since the comparison below would otherwise take it for
    // "off".
    if (arguments.text != "on" && arguments.text != "off") {
        throw DriveError("usage: focus on, or focus off");
    }
    driver.Focus(arguments.text == "on");
}

void Hold(Driver& driver, const Arguments& arguments, Json&) {
    driver.Hold(KeyNamed(arguments.words[0]), arguments.Number(1));
}

/// A tester's gift of a currency, as the debug menu gives it, without the menu's pages, which only a tester opens.
void Grant(Driver&, const Arguments& arguments, Json&) {
    const std::optional<Currency> currency = Enum::TryParse<Currency>(arguments.words[0]);
    // Checked before the amount is read, so an unknown currency is the error reported when both
    // are wrong.
    if (!currency) {
        throw DriveError(fmt::format("there is no currency '{}'", arguments.words[0]));
    }
    CurrenciesController::AddCurrency(*currency, ReadNumber<std::int64_t>(arguments.words[1]), Placement::debug);
}

void UnlockSkin(Driver&, const Arguments& arguments, Json&) {
    const auto skins = ServiceController::Get<SkinController>();
    // Looks the id up first, so a mistyped one gives an error instead of reaching the unlock call.
    if (!skins->TryGetSkinById(arguments.text)) {
        throw DriveError(fmt::format("there is no skin '{}'", arguments.text));
    }
    skins->UnlockSkinById(arguments.text, "");
}

// Lookup takes the first row with the name, so names must be unique. The order of the rows is the
// order of the usage list.
constexpr Command Commands[] = {
    {"wait", "wait SECONDS", 1, [](Driver& driver, const Arguments& given, Json&) { driver.Wait(given.Number(0)); }},
    {"ui", "ui", 0, [](Driver& driver, const Arguments&, Json& answer) { answer.Merge(driver.Ui()); }},
    {"tap", "tap PATH, or tap X Y", Command::AnyText, Tap},
    {"drag", "drag X1 Y1 X2 Y2 SECONDS", 5,
     [](Driver& driver, const Arguments& given, Json&) {
         // Point(0) reads words 0 and 1, Point(2) words 2 and 3: "drag 10 20 30 40 0.5" goes from
         // (10, 20) to (30, 40) in half a second.
         driver.Drag(given.Point(0), given.Point(2), given.Number(4));
     }},
    {"steer", "steer DEGREES, or steer off", 1, Steer},
    {"key", "key NAME", 1, Press},
    {"hold", "hold NAME SECONDS", 2, Hold},
    {"pad", "pad BUTTON", 1, PressPad},
    {"type", "type TEXT", Command::AnyText,
     [](Driver& driver, const Arguments& given, Json&) { driver.Type(given.text); }},
    {"open", "open LINK", 1, [](Driver&, const Arguments& given, Json&) { IncomingLinks::Open(given.text); }},
    {"suspend", "suspend SECONDS", 1,
     [](Driver& driver, const Arguments& given, Json&) { driver.Suspend(ReadNumber<double>(given.text)); }},
    {"focus", "focus on, or focus off", 1, Focus},
    {"click-notice", "click-notice ID", 1,
     [](Driver& driver, const Arguments& given, Json&) { driver.ClickNotice(ReadNumber<int>(given.text)); }},
    {"grant", "grant CURRENCY AMOUNT", 2, Grant},
    {"unlock-skin", "unlock-skin ID", 1, UnlockSkin},
    {"state", "state", 0, [](Driver& driver, const Arguments&, Json& answer) { answer.Merge(driver.State()); }},
    {"draw", "draw", 0, [](Driver& driver, const Arguments&, Json&) { driver.Draw(); }},
    {"shot", "shot FILE", Command::AnyText,
     [](Driver& driver, const Arguments& given, Json&) { driver.Shot(given.text); }},
    {"quit", "quit", 0, [](Driver& driver, const Arguments&, Json&) { driver.Quit(); }},
};

Json Run(Driver& driver, std::string_view line) {
    std::istringstream stream{std::string(line)};
    std::string name;
    Arguments arguments;
    // The name ends at the first blank and the rest is kept whole: "shot my file.png" gives the
    // text "my file.png" and the words "my" and "file.png". With a name alone the text stays
    // empty.
    std::getline(stream >> name >> std::ws, arguments.text);
    // If nothing but blanks is left, the search returns npos, and adding 1 wraps it to 0, so the
    // whole text is erased.
    arguments.text.erase(arguments.text.find_last_not_of(Blanks) + 1);
    std::istringstream words(arguments.text);
    arguments.words.assign(std::istream_iterator<std::string>(words), {});

    const auto* command = std::ranges::find(Commands, name, &Command::name);
    if (command == std::end(Commands)) {
        throw DriveError(fmt::format("unknown command '{}'", name));
    }
    if (!command->Accepts(arguments)) {
        throw DriveError(fmt::format("usage: {}", command->usage));
    }
    // Comes after the name and word count checks, so a malformed command gets its own error even
    // once the game has quit.
    if (driver.HasQuit()) {
        throw DriveError("the game has quit");
    }
    // Created before the command runs, so that commands with a result can merge their fields into
    // it.
    Json answer = Json::MakeObject({{"ok", true}});
    command->run(driver, arguments, answer);
    return answer;
}

} // namespace

Json RunDriveCommand(Driver& driver, std::string_view line) {
    try {
        // Nothing thrown here reaches the caller, so one bad line does not end a session of
        // commands.
        return Run(driver, line);
    } catch (...) {
        // Must be called inside the handler, where the exception being described is still the
        // current one.
        return Json::MakeObject({{"ok", false}, {"error", Log::Describe()}});
    }
}

std::string DriveCommandUsages() {
    std::string usages;
    for (const Command& command : Commands) {
        usages += fmt::format("  {}\n", command.usage);
    }
    return usages;
}

} // namespace Corvel
