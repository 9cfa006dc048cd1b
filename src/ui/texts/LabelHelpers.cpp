/*
 * Small, independent components that adjust labels. Four of them work on the label of their own
 * node when it wakes, starts, is enabled or is tapped. FontsizeSynchronizer and MultiLabelText
 * instead work on a public list of labels, which has to be filled first, and are called again when
 * the texts change.
 */
#include "ui/texts/LabelHelpers.h"

#include "engine/canvas/layout/Layout.h"
#include "engine/data/Enum.h"
#include "engine/platform/Links.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "utils/BuildInfo.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

void HyperLinkOpener::OnWake() {
    Owner().Get<Label>()->SetRaycastTarget(true);
}

void HyperLinkOpener::OnPointerClick(PointerEvent& event) {
    const std::string link(Owner().Get<Label>()->Layout().LinkAt(event.LocalPoint(Owner())));
    if (!link.empty()) {
        Links::Open(link);
    }
}

void TextOutlineHelper::OnStart() {
    const auto label = Owner().Get<Label>();
    if (!label) {
        Log::Error("TextOutlineHelper: the text component is missing on " + Owner().Path());
        return;
    }
    // The outline's width grows and shrinks with the font size, so a label of size 30 beside a
    // reference of size 60 needs twice the width in its material to look as thick.
    const float factor = _sizeReference->FontSize() / label->FontSize();
    TextMaterial material = label->GetTextMaterial();
    material.outlineWidth *= factor;
    material.shadowOffset.y *= factor;
    label->SetTextMaterial(material);
}

void FontsizeSynchronizer::Refresh() {
    // The sizes are noted before the first change, since the last loop overwrites both bounds of
    // every label.
    if (_own.size() != Labels.size()) {
        _own.clear();
        for (const Handle<Label>& label : Labels) {
            _own.push_back({.Least = label->Style().minSize, .Largest = label->FontSize()});
        }
    }
    for (std::size_t index = 0; index < Labels.size(); ++index) {
        Labels[index]->SetAutoSize(_own[index].Least, _own[index].Largest);
    }
    // The sizes read below come from the layout, which has to take in the restored bounds first.
    Layout::Flush();
    float smallest = Math::MaxFloat;
    for (const Handle<Label>& label : Labels) {
        smallest = std::min(smallest, label->Layout().FontSize());
    }
    for (const Handle<Label>& label : Labels) {
        // If the labels fit at 40, 28 and 33, all get 28 as their largest size. The lower bound is
        // capped too, so that it can't exceed the upper one.
        label->SetAutoSize(std::min(label->Style().minSize, smallest), smallest);
    }
}

void DisableWrappingForLanguages::OnEnable() {
    const auto isCurrent = [](SupportedLanguage language) {
        return Enum::Name(language) == Localization::CurrentLanguage();
    };
    // Set both ways, so that enabling the label again after a change of language turns wrapping
    // back on.
    Owner().Get<Label>()->SetWrapping(std::ranges::none_of(_languageNoWrapping, isCurrent));
}

void MultiLabelText::SetText(const std::string& text, const std::string& prefix) const {
    for (const Handle<Label>& label : Texts) {
        label->SetText(prefix + text);
    }
}

void MultiLabelText::SetColor(size_t index, const Color& color) const {
    if (index < Texts.size()) {
        Texts[index]->SetColor(color);
    }
}

void MultiLabelText::SetAllTextsColor(const Color& color) const {
    for (const Handle<Label>& label : Texts) {
        label->SetColor(color);
    }
}

void VersionView::OnEnable() {
    Owner().Get<Label>()->SetText(fmt::format("v{} ({})", Application::Version, BuildInfo::Number));
}

} // namespace Corvel
