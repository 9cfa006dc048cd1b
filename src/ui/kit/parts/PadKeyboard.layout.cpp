/*
 * Builds the keyboard's panel once, hidden: a strip for the typed text, four rows from the table
 * below and a last row of special keys. Keys that type a character from the table, and the dash
 * and underscore, go through addKey, which stores both of their characters and binds the press to
 * their index; the others act on the layer or the field directly. The component's own updates show
 * and hide the panel afterwards.
 */
#include "ui/kit/parts/PadKeyboard.h"

#include "engine/canvas/Canvas.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Sizes.h"

#include <array>

namespace Corvel::Kit {
namespace {

/// Under the ring's, over the dialogs and the privacy pages.
constexpr int KeyboardSortingOrder = 32690;
constexpr float KeyGap = 12.f;
constexpr float KeyHeight = Sizes::SmallButtonHeight;
constexpr float TypedHeight = 120.f;
constexpr float TypedText = 54.f;
constexpr float Padding = 28.f;
constexpr int KeyRows = 5;
// Six children in the column, the typed strip and five rows, leave five gaps, hence one KeyGap for
// each row. KeyRows has to stay one more than the size of Rows, for the row of special keys.
constexpr float PanelHeight = 2.f * Padding + TypedHeight + KeyRows * (KeyHeight + KeyGap);

/// A row of the letters, and the same row among the signs. Digits stand on both.
struct KeyRow {
    std::string_view letters;
    std::string_view signs;
};

// Both strings of a row must be equally long, since the loop in Build counts the letters and uses
// the same index for the signs. One char is one key, so a character of several bytes would be
// split.
constexpr std::array<KeyRow, 4> Rows{{
    {"1234567890", "1234567890"},
    {"qwertyuiop", "!#$%&*+=?/"},
    {"asdfghjkl", "()[]:;'\","},
    {"zxcvbnm.@", "<>{}|\\~.@"},
}};

std::string Character(std::string_view row, std::size_t index) {
    return std::string(row.substr(index, 1));
}

} // namespace

PadKeyboard& PadKeyboard::Build(Node& parent) {
    const auto overlay = ScreenCanvas(parent, "PadKeyboard");
    overlay->SetSortingOrder(KeyboardSortingOrder);
    auto& keyboard = overlay.Add<PadKeyboard>();
    // As wide as the portrait screen, in a wide window too, under the popups that it types for.
    const auto panel = Panel(overlay, Tones::Paper).Size(Theme::ScreenWidth, PanelHeight).At(Anchor::Bottom).Hidden();
    AsColumn(panel, KeyGap, Insets::All(Padding));
    keyboard._panel = panel;

    const auto typed = Tray(panel).Height(TypedHeight);
    keyboard._typed = Text(typed, {}, TypedText).Fill({Theme::Margin, 0.f, Theme::Margin, 0.f}).Named("Typed");
    keyboard._typed->SetAlignment(TextAlign::Left);

    const auto addKey = [&keyboard](Node& row, const std::string& lower, const std::string& sign) {
        const PlateButton key = TextButton(row, lower, Literal(lower), Tones::Neutral, ButtonSize::Small).Grow();
        // The press keeps an index rather than a pointer, as the vector may move its keys while it
        // grows. Taken before the push, it is the new key's own place: after ten digits, "q" gets
        // 10.
        const std::size_t index = keyboard._keys.size();
        keyboard._keys.push_back({key.label, lower, sign});
        Handle<UIButtonView>(key)->Click.Subscribe(&keyboard, [&keyboard, index] { keyboard.Press(index); });
        return key;
    };
    // The keys are Latin letters in their usual places, which do not turn in a language that reads from the right.
    const auto row = [&panel](std::string name) {
        const auto keys = Row(panel, KeyGap).Height(KeyHeight).Named(std::move(name));
        keys->SetKeepsOrder(true);
        return keys;
    };
    for (std::size_t line = 0; line < Rows.size(); ++line) {
        const auto keys = row("Row");
        // Shift is added before the letters and so stands ahead of "z"; Erase is added after those
        // of its row and follows "l".
        if (line == Rows.size() - 1) {
            const PlateButton shift = SymbolButton(keys, "Shift", "arrow-up", Tones::Mint, KeyHeight).Grow(1.4f);
            Handle<UIButtonView>(shift)->Click.Subscribe(&keyboard, [&keyboard] {
                // From Signs, too, this leads to Lower, so capitals take a second press.
                keyboard.SetLayer(keyboard._layer == Layer::Lower ? Layer::Upper : Layer::Lower);
            });
        }
        for (std::size_t index = 0; index < Rows[line].letters.size(); ++index) {
            const PlateButton key =
                addKey(keys, Character(Rows[line].letters, index), Character(Rows[line].signs, index));
            if (line == 1 && index == 0) {
                keyboard._firstKey = key.GetNode();
            }
        }
        if (line == 2) {
            const PlateButton erase = SymbolButton(keys, "Erase", "erase", Tones::Pink, KeyHeight).Grow(1.4f);
            Handle<UIButtonView>(erase)->Click.Subscribe(&keyboard, [&keyboard] {
                if (keyboard._field) {
                    keyboard._field->EraseBack();
                }
            });
        }
    }
    const auto last = row("Row");
    const PlateButton signs = TextButton(last, "Signs", Literal("#+="), Tones::Mint, ButtonSize::Small).Grow(1.4f);
    keyboard._signs = signs.label;
    // Going to the signs from Upper drops the capital: the way back leads to Lower.
    Handle<UIButtonView>(signs)->Click.Subscribe(
        &keyboard, [&keyboard] { keyboard.SetLayer(keyboard._layer == Layer::Signs ? Layer::Lower : Layer::Signs); });
    addKey(last, "-", "-");
    const PlateButton space = TextButton(last, "Space", Literal(""), Tones::Neutral, ButtonSize::Small).Grow(4.f);
    Handle<UIButtonView>(space)->Click.Subscribe(&keyboard, [&keyboard] {
        if (keyboard._field) {
            // Typed straight into the field, not through Press, so a space leaves Upper on for the
            // letter after it.
            keyboard._field->Type(" ");
        }
    });
    addKey(last, "_", "_");
    const PlateButton done = SymbolButton(last, "Done", "check", Tones::Go, KeyHeight).Grow(2.f);
    Handle<UIButtonView>(done)->Click.Subscribe(&keyboard, [&keyboard] {
        if (keyboard._field) {
            // The panel is not hidden here; OnUpdate does that once no field has the focus.
            keyboard._field->Submit();
        }
    });
    // Lets Current find the keyboard before its first update.
    Remember(keyboard);
    return keyboard;
}

} // namespace Corvel::Kit
