#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMesh.h"
#include "engine/text/TextStyle.h"

#include <functional>
#include <string>
#include <string_view>

namespace Corvel {

/// Text on a canvas. It is centred and on one line unless told otherwise, and understands the tags of `Markup`.
class Label : public Graphic {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);
    /// Shows the translation of `term`, and follows the language until `SetText` is called.
    void SetTerm(std::string_view term);
    /// Shows what `compose` makes of the string tables, and makes it again whenever the language changes, until
    /// `SetText` or `SetTerm` is called: for a text that code puts together from translations, counts and names.
    void SetLocalizedText(std::function<std::string()> compose);
    const std::string& Term() const { return _term; }

    const TextStyle& Style() const { return _style; }
    void SetStyle(const TextStyle& style);
    Font& GetFont() const;
    void SetFont(Font& font);
    float FontSize() const { return _style.size; }
    void SetFontSize(float size);
    /// Draws at `maxSize` and shrinks, down to `minSize`, what does not fit. A `minSize` of zero turns this off.
    void SetAutoSize(float minSize, float maxSize);
    void SetAlignment(TextAlign alignment);
    void SetWrapping(bool wraps);
    /// A wrapping text keeps to one line while it fits there at `size` or more, shrunk, and wraps only below that.
    void SetWrapsBelow(float size);
    /// The least size that reads in the main font: a text in a font drawn smaller than the others (Nastaliq) is set
    /// larger, up to it, where it may shrink back to fit.
    void SetLeastSize(float size);
    /// Evens out the lines of a wrapped text.
    void SetBalancedLines(bool balances);
    /// Shrinks the text until its letters' ink, the tall strokes of Nastaliq too, stays inside the rectangle.
    void SetKeepsInkInside(bool keeps);
    /// Turn this off for what a player typed.
    void SetRichText(bool isRich);
    void SetUpperCase(bool isUpperCase);
    void SetRightToLeft(bool isRightToLeft);
    /// For a name that a player typed: it aligns to the side that the interface reads from, whatever its letters, so
    /// that names in several scripts line up in their column.
    void SetAlignsWithInterface(bool aligns);
    /// For what a player types into a field: it aligns to the side that its own letters read from, in an interface
    /// that reads from the right too, so that a link shows its start.
    void SetAlignsWithText(bool aligns);
    void SetCharacterSpacing(float em);

    const TextMaterial& GetTextMaterial() const { return _textMaterial; }
    void SetTextMaterial(const TextMaterial& material);
    /// `width` is in em: 0.1 is the look of a button.
    void SetOutline(const Color& color, float width);
    /// `offset` and `softness` are in em.
    void SetShadow(const Color& color, Vector2 offset, float softness = 0.f);
    /// The effect runs whenever the mesh is built: call `SetMeshDirty` every frame to animate with it.
    void SetGlyphEffect(GlyphEffect effect);

    /// The room that the text wants at its full size, wrapped at `width` if it wraps.
    Vector2 PreferredSize(float width = TextLayout::Unbounded) const;
    /// The text arranged in the label's rectangle as it is now: glyphs, extent, carets, links.
    const TextLayout& Layout() const;
    /// Reads the term, the tags and the fonts again, for when what they stand for has changed.
    void Refresh();

    LayoutSize Measure(LayoutAxis axis) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void BuildMesh(CanvasMesh& mesh) override;
    Ref<Texture> MainTexture() const override;

private:
    template <typename T>
    void Restyle(T TextStyle::* field, T value);
    void KeepWordsApart();
    void FollowReading(bool follows);
    void OnReadingDirectionChanged();
    void Invalidate();
    void OnGlyphTextureCleared();
    TextLayout& Shaped() const;

    std::string _text;
    std::string _term;
    std::function<std::string()> _compose;
    TextStyle _style;
    TextMaterial _textMaterial;
    GlyphEffect _glyphEffect;
    mutable TextLayout _layout;
    mutable bool _isShaped = false;
    mutable std::optional<Rect> _arrangedIn;
    mutable bool _isArrangedMirrored = false;
    bool _lostGlyphs = false;
    bool _followsReading = false;
};

} // namespace Corvel
