/*
 * Keeps a text and its style, and turns them into a mesh in stages that run only when needed:
 * `Shaped` feeds the text to the layout, `Layout` arranges it in the current rectangle, and
 * `BuildMesh` draws it. A change of text or style goes through `Invalidate`, which makes both
 * earlier stages stale; colours, shadows and effects only mark the mesh. While enabled, the label
 * listens for changes of fonts, language and glyph texture, and on enabling it catches up with
 * what it missed.
 */
#include "engine/text/Label.h"

#include "engine/canvas/ReadingDirection.h"
#include "engine/render/Sprite.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphTexture.h"
#include "engine/text/Localization.h"

#include <algorithm>

namespace Corvel {

// Changes one field on a copy, so that `SetStyle` can compare it with the current style and skip
// the reshaping when nothing differs.
template <typename T>
void Label::Restyle(T TextStyle::* field, T value) {
    TextStyle style = _style;
    style.*field = value;
    SetStyle(style);
}

// The term and the composer are dropped even when the text is the same; otherwise the next change
// of language would replace it.
void Label::SetText(std::string_view text) {
    _term.clear();
    _compose = nullptr;
    if (text != _text) {
        _text = text;
        Invalidate();
    }
}

// `_compose` has to go, since `Refresh` prefers it to a term.
void Label::SetTerm(std::string_view term) {
    _term = term;
    _compose = nullptr;
    Refresh();
}

void Label::SetLocalizedText(std::function<std::string()> compose) {
    _term.clear();
    _compose = std::move(compose);
    Refresh();
}

void Label::SetStyle(const TextStyle& style) {
    if (style != _style) {
        _style = style;
        Invalidate();
    }
}

Font& Label::GetFont() const {
    return _style.font ? *_style.font : Font::Default();
}

void Label::SetFont(Font& font) {
    Restyle(&TextStyle::font, &font);
}

void Label::SetFontSize(float size) {
    Restyle(&TextStyle::size, size);
}

// The ordinary font size doubles as the upper limit, so a later `SetFontSize` moves that limit.
void Label::SetAutoSize(float minSize, float maxSize) {
    Restyle(&TextStyle::minSize, minSize);
    SetFontSize(maxSize);
}

void Label::SetAlignment(TextAlign alignment) {
    Restyle(&TextStyle::alignment, alignment);
}

void Label::SetWrapping(bool wraps) {
    Restyle(&TextStyle::wraps, wraps);
}

void Label::SetWrapsBelow(float size) {
    Restyle(&TextStyle::wrapsBelow, size);
}

void Label::SetLeastSize(float size) {
    Restyle(&TextStyle::leastSize, size);
}

void Label::SetBalancedLines(bool balances) {
    Restyle(&TextStyle::balancesLines, balances);
}

void Label::SetKeepsInkInside(bool keeps) {
    Restyle(&TextStyle::keepsInkInside, keeps);
}

void Label::SetRichText(bool isRich) {
    Restyle(&TextStyle::isRich, isRich);
}

// Turning this off leaves the direction at its last value. A hidden label only records the wish
// here; `OnEnable` subscribes it later.
void Label::SetAlignsWithInterface(bool aligns) {
    TextStyle style = _style;
    style.alignsByStyle = aligns;
    style.isRightToLeft = aligns ? ReadingDirection::IsRightToLeft() : style.isRightToLeft;
    SetStyle(style);
    FollowReading(aligns && IsActiveAndEnabled());
}

void Label::SetAlignsWithText(bool aligns) {
    Restyle(&TextStyle::alignsByText, aligns);
}

void Label::FollowReading(bool follows) {
    // Keeps subscribing and unsubscribing in pairs, so `OnDisable` may call this without knowing
    // whether the label was following.
    if (follows == _followsReading) {
        return;
    }
    _followsReading = follows;
    if (follows) {
        ReadingDirection::Changed().Subscribe(this, &Label::OnReadingDirectionChanged);
    } else {
        ReadingDirection::Changed().Unsubscribe(this, &Label::OnReadingDirectionChanged);
    }
}

void Label::OnReadingDirectionChanged() {
    Restyle(&TextStyle::isRightToLeft, ReadingDirection::IsRightToLeft());
}

void Label::SetUpperCase(bool isUpperCase) {
    Restyle(&TextStyle::isUpperCase, isUpperCase);
}

void Label::SetRightToLeft(bool isRightToLeft) {
    Restyle(&TextStyle::isRightToLeft, isRightToLeft);
}

void Label::SetCharacterSpacing(float em) {
    Restyle(&TextStyle::characterSpacing, em);
}

void Label::SetTextMaterial(const TextMaterial& material) {
    if (material != _textMaterial) {
        _textMaterial = material;
        // This reshapes the text only if the outline width differs; the other material fields need
        // no more than the new mesh asked for next.
        KeepWordsApart();
        SetMeshDirty();
    }
}

void Label::SetOutline(const Color& color, float width) {
    _textMaterial.outlineColor = color;
    _textMaterial.outlineWidth = width;
    KeepWordsApart();
    SetMeshDirty();
}

void Label::KeepWordsApart() {
    // An outline grows both letters beside a space and would all but close the gap between the words. Giving back
    // one side's growth keeps them apart while the letters within a word still join.
    Restyle(&TextStyle::wordSpacing, _textMaterial.outlineWidth);
}

void Label::SetShadow(const Color& color, Vector2 offset, float softness) {
    _textMaterial.shadowColor = color;
    _textMaterial.shadowOffset = offset;
    _textMaterial.shadowSoftness = softness;
    SetMeshDirty();
}

void Label::SetGlyphEffect(GlyphEffect effect) {
    _glyphEffect = std::move(effect);
    SetMeshDirty();
}

Vector2 Label::PreferredSize(float width) const {
    return Shaped().PreferredSize(width);
}

// The arrangement is kept until the rectangle or its mirroring differs from the last one used.
// `Invalidate` empties `_arrangedIn`, which then equals no rectangle, so new text is arranged even
// where the area stayed the same.
const TextLayout& Label::Layout() const {
    const Rect area = GetRect();
    const bool isMirrored = GetRectTransform().IsMirrored();
    if (_arrangedIn != area || _isArrangedMirrored != isMirrored) {
        Shaped().Arrange(area, isMirrored);
        _arrangedIn = area;
        _isArrangedMirrored = isMirrored;
    }
    return _layout;
}

// A composer comes before a term, and plain text stays as it is. The label is invalidated even if
// the string came out equal, because fonts and tags may have changed behind it.
void Label::Refresh() {
    if (_compose) {
        _text = _compose();
    } else if (!_term.empty()) {
        _text = Localization::Translate(_term);
    }
    Invalidate();
}

LayoutSize Label::Measure(LayoutAxis axis) const {
    // The height depends on the rectangle's present width, so the width must be settled before the
    // vertical axis is measured.
    const float preferred = axis == HorizontalAxis ? PreferredSize().x : PreferredSize(GetRect().Size().x).y;
    return {.min = 0.f, .preferred = preferred};
}

void Label::OnEnable() {
    Graphic::OnEnable();
    Font::Changed().Subscribe(this, &Label::Invalidate);
    Localization::Changed().Subscribe(this, &Label::Refresh);
    GlyphTextureCleared().Subscribe(this, &Label::OnGlyphTextureCleared);
    if (_style.alignsByStyle) {
        FollowReading(true);
        // Subscribing reports only later changes, so the current direction is read once here.
        OnReadingDirectionChanged();
    }
    // Any of these may have happened while the label was hidden.
    Refresh();
}

void Label::OnDisable() {
    Font::Changed().Unsubscribe(this, &Label::Invalidate);
    Localization::Changed().Unsubscribe(this, &Label::Refresh);
    GlyphTextureCleared().Unsubscribe(this, &Label::OnGlyphTextureCleared);
    FollowReading(false);
    Graphic::OnDisable();
}

void Label::BuildMesh(CanvasMesh& mesh) {
    // Reset first, so that only a clearing during this build counts. `OnGlyphTextureCleared` sets
    // it from within `BuildTextMesh`, and the second pass looks the glyphs up afresh.
    _lostGlyphs = false;
    BuildTextMesh(mesh, Layout(), GetColor(), _textMaterial, _glyphEffect);
    if (_lostGlyphs) {
        // One of this label's own glyphs filled the texture, which voided the ones before it.
        mesh.Clear();
        BuildTextMesh(mesh, Layout(), GetColor(), _textMaterial, _glyphEffect);
    }
}

Ref<Texture> Label::MainTexture() const {
    const Sprite* sprite = Shaped().FirstSprite();
    return sprite ? sprite->GetTexture() : nullptr;
}

void Label::Invalidate() {
    _isShaped = false;
    _arrangedIn.reset();
    SetMeshDirty();
    SetLayoutDirty();
}

// The shaped text stays valid, since only the places of glyphs in the texture were lost.
void Label::OnGlyphTextureCleared() {
    _lostGlyphs = true;
    SetMeshDirty();
}

// Sets the flag and shapes only if it was unset, so repeated queries share one shaping. The layout
// is mutable, which lets const measurements trigger this.
TextLayout& Label::Shaped() const {
    if (!std::exchange(_isShaped, true)) {
        _layout.SetText(_text, _style);
    }
    return _layout;
}

} // namespace Corvel
