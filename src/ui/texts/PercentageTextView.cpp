/*
 * Turns a percentage into text in the form of the player's locale. Both setters go through Show,
 * which stores the value and calls Render only if the visible digits differ; a new format always
 * renders.
 */
#include "ui/texts/PercentageTextView.h"

#include "engine/data/FormatText.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr int Hundred = 100;

int Hundredths(float value) {
    const float whole = std::floor(value);
    return Math::TruncateToInt(whole * Hundred + Math::Round((value - whole) * Hundred));
}

} // namespace

void PercentageTextView::SetFormat(std::string format) {
    _format = std::move(format);
    Render();
}

int PercentageTextView::Value() const {
    return Math::FloorToInt(_value);
}

void PercentageTextView::SetValue(int value) {
    Show(static_cast<float>(value), false);
}

void PercentageTextView::SetFloatValue(float value) {
    // Decimals go once 100 is reached: 99.5 shows 99.50, while 100 and 130 both show a plain 100.
    Show(std::min<float>(value, Hundred), value < Hundred);
}

Label& PercentageTextView::Text() const {
    return *Owner().Get<Label>();
}

void PercentageTextView::Show(float value, bool hasDecimals) {
    const bool looksTheSame = hasDecimals == _hasDecimals && Hundredths(value) == Hundredths(_value);
    // Stored even if the text stays, so that Value() works from the latest number.
    _value = value;
    _hasDecimals = hasDecimals;
    if (!looksTheSame) {
        Render();
    }
}

void PercentageTextView::Render() const {
    const int hundredths = Hundredths(_value);
    const std::string decimals =
        _hasDecimals ? fmt::format("{}{:02}", Locale::Symbols().Decimal, hundredths % Hundred) : "";
    const PercentForm& form = Locale::Percent();
    Text().SetText(FormatText(
        _format, fmt::format("{}{}<size=80%>{}{}</size>", form.Prefix, hundredths / Hundred, decimals, form.Suffix)));
}

} // namespace Corvel
