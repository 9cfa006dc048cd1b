/*
 * Shows a rounded percentage on a tag that starts hidden and appears only if the indicator was
 * enabled beforehand.
 */
#include "meta/levelend/country/CountryProgressIndicatorView.h"

#include "engine/platform/Locale.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

Ref<CountryProgressIndicatorView> CountryProgressIndicatorView::Build(Node& parent) {
    Draft root(parent, "Progress");
    auto& view = Kit::Place(root).Fill().Add<CountryProgressIndicatorView>();
    const auto tag = Kit::Tag(root, {}, Kit::Tones::Night).On(Anchor::Bottom).Hidden();
    view._tag = tag;
    view._percent = tag.label;
    return root.Wake(view);
}

void CountryProgressIndicatorView::SetVisible(bool visible) {
    // Read only here: a change through SetIsEnabled shows or hides nothing until the next
    // SetVisible.
    _tag->SetActive(visible && _isEnabled);
}

void CountryProgressIndicatorView::SetFill(float fill) {
    // Takes a share and shows whole percents: 0.454 becomes 45, and 0.996 already reads 100.
    _percent->SetText(Locale::FormatPercent(static_cast<double>(std::lround(fill * 100.f))));
}

} // namespace Corvel
