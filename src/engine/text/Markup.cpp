/*
 * Turns a text with tags into UTF-16 units, each tied to a span of style and to the byte it came
 * from. One pass runs from left to right: in a rich style an opening bracket is first tried as a
 * tag, and whatever is not accepted is read as plain characters. Accepted style tags append a
 * span, and a unit refers to the span that is last when it is added, so a span must come before
 * its text. Opened tags stay in a list from which a closing tag rebuilds the style. Two helpers
 * prepare text for insertion: one shields it from this parser, the other from the direction of the
 * words around it.
 */
#include "engine/text/Markup.h"

#include "engine/art/Art.h"
#include "engine/data/Capitals.h"
#include "engine/data/Strings.h"
#include "engine/data/Utf.h"
#include "engine/render/Sprite.h"
#include "engine/text/Localization.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Corvel {

namespace {

// Counts the closing bracket, so the inside of a tag has at most 127 bytes; a longer one is plain
// text. This also bounds the search made at each opening bracket.
constexpr size_t MaxTagLength = 128;
constexpr float MaxLengthInEm = 100.f;

// The value is a view into the source, and opened tags are kept while parsing, so the source must
// outlive the parser.
struct Tag {
    std::string name;
    std::string_view value;
    bool isClosing = false;
};

/// Splits what stands between the brackets: `b`, `/b`, `size=70%`, `sprite name="CO"`, `#FF0000`.
Tag SplitTag(std::string_view inside) {
    if (inside.starts_with('#')) {
        return {"color", inside};
    }
    Tag tag{.isClosing = inside.starts_with('/')};
    inside.remove_prefix(tag.isClosing ? 1 : 0);
    // The name ends at a slash too, so "br/" reads as "br". Lower case makes "SIZE" and "size" the
    // same tag.
    tag.name = Strings::ToLower(inside.substr(0, inside.find_first_of(" =/")));
    if (const size_t equals = inside.find('='); equals != std::string_view::npos) {
        tag.value = inside.substr(equals + 1);
    }
    if (tag.value.starts_with('"')) {
        // Without a second quote the count becomes huge, and substr stops at the end of the value.
        tag.value = tag.value.substr(1, tag.value.find('"', 1) - 1);
    }
    return tag;
}

/// Reads "70%", "0.7em" or a plain length, as a multiple of `fontSize`.
std::optional<float> ParseLength(std::string_view text, float fontSize) {
    // from_chars accepts a minus sign but no plus sign.
    text.remove_prefix(text.starts_with('+') ? 1 : 0);
    float number = 0.f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    const std::string_view unit = text.substr(end - text.data());
    if (error != std::errc() || !(unit.empty() || unit == "px" || unit == "em" || unit == "%")) {
        return std::nullopt;
    }
    // At a font size of 20, "14", "14px", "70%" and "0.7em" all give 0.7.
    const float length = unit == "em" ? number : number / (unit == "%" ? 100.f : fontSize);
    // NaN fails this comparison as well, so neither it nor the infinity from a font size of zero
    // gets through.
    return std::abs(length) <= MaxLengthInEm ? std::optional(length) : std::nullopt;
}

// A sign makes the length a change from the text's own size, not from an enclosing size tag:
// "+20%" gives 1.2 and "-20%" gives 0.8. A scale of zero or less is refused, so "-100%" is no
// valid size.
std::optional<float> ParseScale(std::string_view text, float fontSize) {
    const bool isRelative = text.starts_with('+') || text.starts_with('-');
    const auto length = ParseLength(text, fontSize);
    const float scale = length.value_or(0.f) + (isRelative ? 1.f : 0.f);
    return length && scale > 0.f ? std::optional(scale) : std::nullopt;
}

class MarkupParser {
public:
    MarkupParser(std::string_view source, const TextStyle& style) : _source(source), _style(style) {}

    // Can run only once, since the result is moved out. The first, default span must exist before
    // anything is read, because both units and tags refer to the last span.
    Markup Run() {
        _markup.spans.emplace_back();
        while (_offset < _source.size()) {
            // A refused tag leaves the offset where it was, so its opening bracket is read as a
            // character and the loop still moves on.
            if (!_style.isRich || _source[_offset] != '<' || !ReadTag()) {
                ReadCharacter();
            }
        }
        return std::move(_markup);
    }

private:
    void ReadCharacter() {
        if (_style.isUpperCase) {
            ReadCapitals();
            return;
        }
        size_t next = _offset;
        const char32_t character = Utf::Next(_source, next);
        // Carriage returns are dropped, so a Windows line end leaves a single line feed.
        if (character != U'\r') {
            AppendPoint(character, _offset);
        }
        _offset = next;
    }

    /// Up to the next tag at once, since a language's capitals may depend on the letters around them.
    void ReadCapitals() {
        // The search starts one byte further on, because the current byte may itself be the
        // bracket of a refused tag.
        const size_t end = _style.isRich ? std::min(_source.find('<', _offset + 1), _source.size()) : _source.size();
        std::u16string plain;
        std::vector<size_t> offsets;
        for (size_t next = _offset; _offset < end; _offset = next) {
            const char32_t character = Utf::Next(_source, next);
            if (character == U'\r') {
                continue;
            }
            const size_t before = plain.size();
            if (U_IS_SUPPLEMENTARY(character)) {
                plain += {U16_LEAD(character), U16_TRAIL(character)};
            } else {
                plain += static_cast<char16_t>(character);
            }
            // One entry for each UTF-16 unit, so a surrogate pair gets the same byte offset twice
            // and offsets stays parallel to plain.
            offsets.insert(offsets.end(), plain.size() - before, _offset);
        }
        std::vector<size_t> sources;
        const std::u16string capitals = CapitalsOf(plain, Localization::CurrentLanguageCode(), sources);
        for (size_t unit = 0; unit < capitals.size(); ++unit) {
            // The capitals may differ in number from the letters, so each is led back through its
            // index in plain to the byte of its letter.
            Append(capitals[unit], offsets[sources[unit]]);
        }
    }

    void AppendPoint(char32_t character, size_t offset) {
        if (U_IS_SUPPLEMENTARY(character)) {
            Append(U16_LEAD(character), offset);
            Append(U16_TRAIL(character), offset);
        } else {
            Append(static_cast<char16_t>(character), offset);
        }
    }

    void Append(char16_t unit) { Append(unit, _offset); }

    // Units and origins grow together; SpanAt relies on their sharing an index.
    void Append(char16_t unit, size_t offset) {
        _markup.units.push_back(unit);
        _markup.origins.push_back(
            {static_cast<std::uint32_t>(_markup.spans.size() - 1), static_cast<std::uint32_t>(offset)});
    }

    bool ReadTag() {
        const std::string_view rest = _source.substr(_offset + 1, MaxTagLength);
        const size_t end = rest.find_first_of("<>");
        // A second opening bracket before the closing one means that the first opened no tag, as
        // in "a < b" followed by a real tag.
        if (end == std::string_view::npos || rest[end] != '>' || !Handle(SplitTag(rest.substr(0, end)))) {
            return false;
        }
        // Moves past the inside and both brackets. This comes after the tag is handled, so a line
        // break or sprite placeholder has the byte of its opening bracket as its origin.
        _offset += end + 2;
        return true;
    }

    bool Handle(const Tag& tag) {
        // Matches an opening tag outside a verbatim stretch or a closing one inside it. The other
        // two cases fall through and end as plain text.
        if (tag.name == "noparse" && tag.isClosing == _isVerbatim) {
            _isVerbatim = !tag.isClosing;
            return true;
        }
        if (_isVerbatim) {
            return false;
        }
        if (tag.isClosing) {
            return Close(tag.name);
        }
        if (tag.name == "br") {
            Append(u'\n');
            return true;
        }
        return tag.name == "sprite" ? AddSprite(tag.value) : Open(tag);
    }

    bool AddSprite(std::string_view name) {
        if (name.empty()) {
            return false;
        }
        // A name that finds no sprite still counts as a tag: it vanishes from the text and adds
        // nothing.
        if (const Ref<Sprite> sprite = Art::Get(name)) {
            // A copy, since adding a span may move the others. It is added again after the
            // placeholder, so that the following text has the same style without the sprite.
            const TextSpan around = _markup.spans.back();
            _markup.spans.emplace_back(around).sprite = sprite.Get();
            Append(Markup::SpritePlaceholder);
            _markup.spans.push_back(around);
        }
        return true;
    }

    bool Open(const Tag& tag) {
        TextSpan span = _markup.spans.back();
        if (!Apply(tag, span)) {
            return false;
        }
        _open.push_back(tag);
        _markup.spans.push_back(std::move(span));
        return true;
    }

    /// Tags need not nest, so the span is made anew from those that stay open.
    bool Close(const std::string& name) {
        const auto last = std::find_if(_open.rbegin(), _open.rend(), [&](const Tag& tag) { return tag.name == name; });
        if (last == _open.rend()) {
            constexpr std::string_view Closable[]{"size", "color", "b", "cspace", "mspace", "link", "material"};
            // A stray closing tag of these names is swallowed; one of another name stays in the
            // text.
            return std::ranges::find(Closable, name) != std::end(Closable);
        }
        // Stepping on before taking the base turns the reverse iterator into a forward one at the
        // same element. If b and then size=70% are open, closing b leaves the size in force.
        _open.erase(std::next(last).base());
        TextSpan& span = _markup.spans.emplace_back();
        for (const Tag& tag : _open) {
            // The result needs no check, since a tag enters the list only after Apply has accepted
            // it.
            Apply(tag, span);
        }
        return true;
    }

    bool Apply(const Tag& tag, TextSpan& span) const {
        // A value that does not parse leaves the field alone and refuses the tag, so the tag shows
        // as text.
        const auto assign = [](auto& field, const auto& parsed) {
            if (parsed) {
                field = *parsed;
            }
            return parsed.has_value();
        };
        if (tag.name == "size") {
            return assign(span.scale, ParseScale(tag.value, _style.size));
        }
        if (tag.name == "color") {
            return assign(span.color, Color::Parse(tag.value));
        }
        if (tag.name == "cspace") {
            return assign(span.spacing, ParseLength(tag.value, _style.size));
        }
        if (tag.name == "mspace") {
            return assign(span.cellWidth, ParseLength(tag.value, _style.size));
        }
        if (tag.name == "material") {
            span.material = TextMaterial::Find(tag.value);
        } else if (tag.name == "link") {
            span.link = tag.value;
        } else if (tag.name == "b") {
            span.isBold = true;
        } else {
            return false;
        }
        return true;
    }

    std::string_view _source;
    const TextStyle& _style;
    Markup _markup;
    std::vector<Tag> _open;
    size_t _offset = 0;
    bool _isVerbatim = false;
};

} // namespace

Markup Markup::Parse(std::string_view source, const TextStyle& style) {
    return MarkupParser(source, style).Run();
}

std::string Markup::Isolated(std::string_view text) {
    // FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE: the bidi rules look past what lies between them when they
    // find the direction of the paragraph, and order it as a whole within it.
    constexpr std::string_view Open = "\u2068";
    constexpr std::string_view Close = "\u2069";
    std::string isolated;
    isolated.reserve(Open.size() + text.size() + Close.size());
    isolated.append(Open).append(text).append(Close);
    return isolated;
}

std::string Markup::Literal(std::string_view text) {
    // Only a closing noparse could end the verbatim stretch early; taking one out may join another.
    constexpr std::string_view Closing = "</noparse";
    std::string plain(text);
    // Searches from the start again each time: in "</nop</noparse>arse>" removing the inner tag
    // joins a new one, which the next pass removes. The position found in the lowered copy is used
    // in the original, so lowering must keep bytes in their places.
    for (auto at = Strings::ToLower(plain).find(Closing); at != std::string::npos;
         at = Strings::ToLower(plain).find(Closing)) {
        // The whole tag goes, with the spaces and the bracket that may close it.
        std::size_t end = at + Closing.size();
        while (end < plain.size() && plain[end] == ' ') {
            ++end;
        }
        if (end < plain.size() && plain[end] == '>') {
            ++end;
        }
        plain.erase(at, end - at);
    }
    return "<noparse>" + plain + "</noparse>";
}

} // namespace Corvel
