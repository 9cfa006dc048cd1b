#include "engine/text/Shaping.h"

#include "engine/render/Sprite.h"
#include "engine/text/Font.h"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>

namespace Corvel {

namespace {

constexpr char16_t FirstRightToLeftUnit = 0x0590;
constexpr float InlineSpriteGap = 0.05f;

/// A stretch that one call of the shaper can take: one font, script, direction and span.
struct Run {
    size_t begin = 0;
    size_t end = 0;
    Font* font = nullptr;
    hb_script_t script = HB_SCRIPT_COMMON;
    std::uint8_t level = 0;
};

std::vector<std::uint8_t> BidiLevels(const std::u16string& units, bool isRightToLeft) {
    std::vector<std::uint8_t> levels(units.size());
    if (!isRightToLeft && std::ranges::all_of(units, [](char16_t unit) { return unit < FirstRightToLeftUnit; })) {
        return levels;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUBiDiPointer bidi(ubidi_open());
    ubidi_setPara(bidi.getAlias(), units.data(), static_cast<int32_t>(units.size()),
                  isRightToLeft ? UBIDI_DEFAULT_RTL : UBIDI_DEFAULT_LTR, nullptr, &status);
    const UBiDiLevel* resolved = ubidi_getLevels(bidi.getAlias(), &status);
    if (U_SUCCESS(status)) {
        std::copy_n(resolved, levels.size(), levels.begin());
    }
    return levels;
}

bool IsNeutral(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED;
}

/// Accents and joiners must be shaped with the letter that they follow.
bool ClingsToPrevious(UChar32 character, const Font& font) {
    return u_hasBinaryProperty(character, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
           ((U_GET_GC_MASK(character) & U_GC_M_MASK) != 0 && font.HasOwnCharacter(character));
}

/// Whether two spans give their letters the same shapes and advances: a colour, a link or a material alone, which
/// each glyph takes from its own span, does not part a run, so that a word coloured letter by letter is shaped whole
/// (a vowel sign of Devanagari or Thai, shaped apart from its letter, would stand on a dotted circle).
bool ShapesAlike(const TextSpan& a, const TextSpan& b) {
    return a.scale == b.scale && a.isBold == b.isBold && a.spacing == b.spacing && a.cellWidth == b.cellWidth &&
           a.sprite == b.sprite;
}

/// Whether the unit at `run.end` keeps the run's bidi level and shapes, and is no line break.
bool MayExtend(const Run& run, const Markup& markup, std::span<const std::uint8_t> levels) {
    return run.end < levels.size() && levels[run.end] == run.level &&
           ShapesAlike(markup.SpanAt(run.end), markup.SpanAt(run.begin)) && markup.units[run.end] != u'\n';
}

/// Reads the character that begins at `position`, and moves `position` past it.
UChar32 ReadCharacter(const std::u16string& units, size_t& position) {
    UChar32 character = 0;
    U16_NEXT(units, position, units.size(), character);
    return character;
}

Font* FontOf(UChar32 character, const Run& run, Font& mainFont, Font* wordFont) {
    if (wordFont) {
        return wordFont;
    }
    return run.font && ClingsToPrevious(character, *run.font) ? run.font : &mainFont.FontFor(character);
}

bool IsPartOfWord(UChar32 character) {
    return u_isalpha(character) || (U_GET_GC_MASK(character) & U_GC_M_MASK) != 0;
}

hb_script_t ScriptOf(UChar32 character) {
    return hb_unicode_script(hb_unicode_funcs_get_default(), static_cast<hb_codepoint_t>(character));
}

/// Gives each word of `units[begin, end)` the one font that draws all its letters, where the main font lacks some.
void GiveWordsTheirFonts(const std::u16string& units, size_t begin, size_t end, Font& mainFont,
                         std::vector<Font*>& fonts) {
    std::u32string word;
    size_t wordBegin = begin;
    const auto endWord = [&](size_t wordEnd) {
        if (Font* font = mainFont.FontForRun(word)) {
            std::fill(fonts.begin() + static_cast<ptrdiff_t>(wordBegin),
                      fonts.begin() + static_cast<ptrdiff_t>(wordEnd), font);
        }
        word.clear();
    };
    for (size_t position = begin; position < end;) {
        const size_t at = position;
        const UChar32 character = ReadCharacter(units, position);
        if (!IsPartOfWord(character)) {
            endWord(at);
            continue;
        }
        wordBegin = word.empty() ? at : wordBegin;
        word += static_cast<char32_t>(character);
    }
    endWord(end);
}

/// Gives `units[begin, end)`, a stretch of one script, one font where the main font lacks some of its letters. The
/// digits and signs between them take it too where it has them all, so that a sentence is of one design and a number
/// such as "100%" stays whole in one font.
void GiveStretchItsFont(const std::u16string& units, size_t begin, size_t end, std::u32string_view letters,
                        Font& mainFont, std::vector<Font*>& fonts) {
    Font* font = mainFont.FontForRun(letters);
    if (!font) {
        GiveWordsTheirFonts(units, begin, end, mainFont, fonts);
        return;
    }
    // Spaces keep their own font, which draws nothing but sets their width: a name or a sentence keeps its length.
    const auto give = [&](size_t from, size_t to) {
        for (size_t position = from; position < to;) {
            const size_t at = position;
            if (!u_isUWhiteSpace(ReadCharacter(units, position))) {
                std::fill(fonts.begin() + static_cast<ptrdiff_t>(at), fonts.begin() + static_cast<ptrdiff_t>(position),
                          font);
            }
        }
    };
    size_t signsBegin = begin;
    bool fontHasSigns = true;
    for (size_t position = begin; position < end;) {
        const size_t at = position;
        const UChar32 character = ReadCharacter(units, position);
        if (IsPartOfWord(character)) {
            if (fontHasSigns) {
                give(signsBegin, at);
            }
            give(at, position);
            signsBegin = position;
            fontHasSigns = true;
        } else if (!u_isUWhiteSpace(character)) {
            fontHasSigns = fontHasSigns && font->HasOwnCharacter(static_cast<char32_t>(character));
        }
    }
    if (fontHasSigns) {
        give(signsBegin, end);
    }
}

/// For each unit, the font that its whole stretch of one script takes, or null where each character takes its own.
/// A stretch runs from a letter to the next letter of another script; what stands before the first letter belongs
/// to the first stretch. A number alone has no stretch and keeps the main font.
std::vector<Font*> StretchFonts(const std::u16string& units, Font& mainFont) {
    std::vector<Font*> fonts(units.size(), nullptr);
    std::u32string letters;
    size_t begin = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    for (size_t position = 0; position < units.size();) {
        const size_t at = position;
        const UChar32 character = ReadCharacter(units, position);
        if (!IsPartOfWord(character)) {
            continue;
        }
        const hb_script_t own = ScriptOf(character);
        if (!IsNeutral(own) && !IsNeutral(script) && own != script) {
            GiveStretchItsFont(units, begin, at, letters, mainFont, fonts);
            letters.clear();
            begin = at;
        }
        script = IsNeutral(own) ? script : own;
        letters += static_cast<char32_t>(character);
    }
    if (!letters.empty()) {
        GiveStretchItsFont(units, begin, units.size(), letters, mainFont, fonts);
    }
    return fonts;
}

Run NextRun(const Markup& markup, std::span<const std::uint8_t> levels, std::span<Font* const> stretchFonts,
            Font& mainFont, size_t begin) {
    Run run{.begin = begin, .end = begin, .level = levels[begin]};
    while (MayExtend(run, markup, levels)) {
        size_t next = run.end;
        const UChar32 character = ReadCharacter(markup.units, next);
        Font* font = FontOf(character, run, mainFont, stretchFonts[run.end]);
        const hb_script_t script = ScriptOf(character);
        const bool changesScript = !IsNeutral(script) && !IsNeutral(run.script) && script != run.script;
        if (run.font && (font != run.font || changesScript)) {
            break;
        }
        run.font = font;
        run.script = IsNeutral(script) ? run.script : script;
        run.end = next;
    }
    return run;
}

/// Scripts whose letters join or hang from one line: spacing them apart would break the words.
bool IsJoined(hb_script_t script) {
    switch (script) {
    case HB_SCRIPT_ARABIC:
    case HB_SCRIPT_SYRIAC:
    case HB_SCRIPT_NKO:
    case HB_SCRIPT_MONGOLIAN:
    case HB_SCRIPT_ADLAM:
    case HB_SCRIPT_DEVANAGARI:
    case HB_SCRIPT_BENGALI:
    case HB_SCRIPT_GURMUKHI:
        return true;
    default:
        return false;
    }
}

bool IsWordSpace(char16_t unit) {
    return unit != u'\n' && u_hasBinaryProperty(unit, UCHAR_WHITE_SPACE);
}

void ShapeRun(const Markup& markup, const Run& run, const TextStyle& style, std::vector<ShapedGlyph>& glyphs) {
    static const std::unique_ptr<hb_buffer_t, void (*)(hb_buffer_t*)> shared(hb_buffer_create(), hb_buffer_destroy);
    // Ligatures would take the caret's place between two letters, and ignore the spacing.
    static constexpr hb_feature_t NoLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, 0, HB_FEATURE_GLOBAL_END};

    hb_buffer_t* buffer = shared.get();
    const bool isRightToLeft = run.level % 2 != 0;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(markup.units.data()),
                        static_cast<int>(markup.units.size()), run.begin, static_cast<int>(run.end - run.begin));
    hb_buffer_set_direction(buffer, isRightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, run.script);
    hb_shape(run.font->Shaper(), buffer, &NoLigatures, run.script == HB_SCRIPT_LATIN ? 1 : 0);
    if (isRightToLeft) {
        hb_buffer_reverse(buffer);
    }

    const TextSpan& span = markup.SpanAt(run.begin);
    const float scale = run.font->EmPerUnit() * span.scale;
    const float tracking = IsJoined(run.script) ? 0.f : style.characterSpacing + span.spacing;
    const float extra = tracking + (span.isBold ? 2.f * BoldGrowth * span.scale : 0.f);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    for (unsigned index = 0; index < count; ++index) {
        ShapedGlyph glyph{run.font, infos[index].codepoint, infos[index].cluster, run.level};
        glyph.advance = static_cast<float>(positions[index].x_advance) * scale;
        glyph.offset = Vector2(positions[index].x_offset, positions[index].y_offset) * scale;
        if (glyph.advance > 0.f && span.cellWidth > 0.f) {
            glyph.offset.x += (span.cellWidth * span.scale - glyph.advance) / 2.f;
            glyph.advance = span.cellWidth * span.scale;
        }
        glyph.advance += glyph.advance > 0.f ? extra : 0.f;
        glyph.advance += IsWordSpace(markup.units[glyph.unit]) ? style.wordSpacing * span.scale : 0.f;
        glyphs.push_back(glyph);
    }
}

ShapedGlyph ShapeSprite(const TextSpan& span, ShapedGlyph glyph) {
    const Vector2 size = span.sprite->Size();
    glyph.advance = (InlineSpriteHeight * size.x / size.y + 2.f * InlineSpriteGap) * span.scale + span.spacing;
    glyph.offset.x = InlineSpriteGap * span.scale;
    return glyph;
}

} // namespace

void ShapeText(const Markup& markup, const TextStyle& style, std::vector<ShapedGlyph>& glyphs) {
    glyphs.clear();
    const auto levels = BidiLevels(markup.units, style.isRightToLeft);
    Font& mainFont = style.font ? *style.font : Font::Default();
    const std::vector<Font*> stretchFonts = StretchFonts(markup.units, mainFont);
    for (size_t unit = 0; unit < markup.units.size();) {
        const TextSpan& span = markup.SpanAt(unit);
        if (markup.units[unit] == u'\n' || span.sprite) {
            const ShapedGlyph glyph{.unit = static_cast<std::uint32_t>(unit), .level = levels[unit]};
            glyphs.push_back(span.sprite ? ShapeSprite(span, glyph) : glyph);
            ++unit;
            continue;
        }
        const Run run = NextRun(markup, levels, stretchFonts, mainFont, unit);
        ShapeRun(markup, run, style, glyphs);
        unit = run.end;
    }
}

void OrderVisually(std::span<ShapedGlyph> line) {
    if (line.empty()) {
        return;
    }
    // From the deepest level up, every stretch at that level or deeper turns round.
    for (int level = std::ranges::max(line, {}, &ShapedGlyph::level).level; level > 0; --level) {
        const auto isDeep = [&](const ShapedGlyph& glyph) { return glyph.level >= level; };
        for (auto begin = std::ranges::find_if(line, isDeep); begin != line.end();) {
            const auto end = std::find_if_not(begin, line.end(), isDeep);
            std::reverse(begin, end);
            begin = std::find_if(end, line.end(), isDeep);
        }
    }
}

namespace {

bool IsHangulSyllable(char16_t unit) {
    return unit >= u'\uAC00' && unit <= u'\uD7A3';
}

bool IsHyphen(char16_t unit) {
    return unit == u'-' || unit == u'\u2010';
}

/// A letter, a digit or a mark on a letter: what a word can end with before a hyphen that joins it to the next.
bool EndsAWord(char16_t unit) {
    return u_isalnum(unit) != 0 || (U_GET_GC_MASK(unit) & U_GC_M_MASK) != 0;
}

bool IsHiragana(char16_t unit) {
    return unit >= u'\u3041' && unit <= u'\u309F';
}

/// Han, kana and the long vowel mark, which Chinese and Japanese write without spaces between their words.
bool IsWrittenWithoutSpaces(char16_t unit) {
    return IsHiragana(unit) || (unit >= u'\u30A0' && unit <= u'\u30FF') || (unit >= u'\u3400' && unit <= u'\u4DBF') ||
           (unit >= u'\u4E00' && unit <= u'\u9FFF');
}

/// Where the words of a Chinese or Japanese stretch begin, from ICU's dictionary of them; a word of hiragana after
/// another word is its particle or its ending ("明日" "も", "遊ぼ" "う"), and begins no phrase.
std::vector<bool> PhraseStarts(const std::u16string& units) {
    UErrorCode status = U_ZERO_ERROR;
    static const icu::LocalUBreakIteratorPointer words(ubrk_open(UBRK_WORD, "ja", nullptr, 0, &status));
    std::vector<bool> starts(units.size() + 1, false);
    ubrk_setText(words.getAlias(), units.data(), static_cast<int32_t>(units.size()), &status);
    for (int32_t unit = ubrk_next(words.getAlias()); unit != UBRK_DONE; unit = ubrk_next(words.getAlias())) {
        starts[static_cast<size_t>(unit)] = unit >= static_cast<int32_t>(units.size()) || !IsHiragana(units[unit]);
    }
    return starts;
}

/// Thai's mark of repetition, which repeats the word before it across the space that sets it apart ("อื่น ๆ").
constexpr char16_t MaiYamok = u'\u0E46';

std::vector<std::u16string>& WordsHeldWhole() {
    static std::vector<std::u16string> words;
    return words;
}

std::vector<std::u16string>& WordsHeldToTheOneBefore() {
    static std::vector<std::u16string> words;
    return words;
}

/// Where a word that closes the one before it stands right after that word, a word of its own: no line begins there.
void HoldClosingWords(const std::u16string& units, const std::vector<bool>& wordStarts, std::vector<bool>& breaks) {
    for (const std::u16string& word : WordsHeldToTheOneBefore()) {
        for (size_t at = units.find(word, 1); at != std::u16string::npos; at = units.find(word, at + 1)) {
            const size_t end = at + word.size();
            const bool standsAlone =
                wordStarts[at] && (end == units.size() || wordStarts[end] || !EndsAWord(units[end]));
            if (standsAlone && EndsAWord(units[at - 1])) {
                breaks[at] = false;
            }
        }
    }
}

/// The mark that closes a quotation opened by `opening`, or none where it opens none.
std::u16string_view ClosingsOf(char16_t opening) {
    switch (opening) {
    case u'\u00AB':
        return u"\u00BB"; // «…»
    case u'\u00BB':
        return u"\u00AB\u00BB"; // »…« and »…»
    case u'\u201E':
        return u"\u201C\u201D"; // „…“ and „…”
    case u'\u201C':
        return u"\u201D"; // “…”
    case u'"':
        return u"\"";
    case u'\u300C':
        return u"\u300D"; // 「…」
    case u'\u300E':
        return u"\u300F"; // 『…』
    default:
        return {};
    }
}

/// The most units that a quotation may hold and stay on one line: a control's name, not a sentence.
constexpr size_t ShortQuotation = 32;

/// A short quotation, which names a control as it reads ("„Zu meinem Server“", "«Өз серверіме»"), stays on one line.
void HoldShortQuotationsWhole(const std::u16string& units, std::vector<bool>& breaks) {
    for (size_t at = 0; at < units.size(); ++at) {
        const std::u16string_view closings = ClosingsOf(units[at]);
        if (closings.empty()) {
            continue;
        }
        const size_t close = units.find_first_of(closings, at + 1);
        if (close == std::u16string::npos) {
            return;
        }
        if (close - at <= ShortQuotation) {
            std::fill(breaks.begin() + static_cast<std::ptrdiff_t>(at + 1),
                      breaks.begin() + static_cast<std::ptrdiff_t>(close + 1), false);
        }
        at = close;
    }
}

} // namespace

void HoldWordsWhole(std::vector<std::u16string> words) {
    std::vector<std::u16string>& closing = WordsHeldToTheOneBefore();
    closing.clear();
    for (const std::u16string& word : words) {
        if (word.size() >= 2 && word.front() == u'-') {
            closing.push_back(word.substr(1));
        }
    }
    std::erase_if(words, [](const std::u16string& word) { return word.size() < 2 || word.front() == u'-'; });
    WordsHeldWhole() = std::move(words);
}

std::vector<bool> FindLineBreaks(const std::u16string& units) {
    UErrorCode status = U_ZERO_ERROR;
    static const icu::LocalUBreakIteratorPointer rules(ubrk_open(UBRK_LINE, "en", nullptr, 0, &status));
    std::vector<bool> breaks(units.size() + 1);
    const bool hasWordsWithoutSpaces = std::ranges::any_of(units, IsWrittenWithoutSpaces);
    const std::vector<bool> phraseStarts = hasWordsWithoutSpaces ? PhraseStarts(units) : std::vector<bool>();
    ubrk_setText(rules.getAlias(), units.data(), static_cast<int32_t>(units.size()), &status);
    for (int32_t unit = ubrk_next(rules.getAlias()); unit != UBRK_DONE; unit = ubrk_next(rules.getAlias())) {
        // An amount keeps the icon that follows it; Korean words stay whole and break at their spaces.
        const bool inside = unit > 0 && unit < static_cast<int32_t>(units.size());
        const bool splitsKoreanWord = inside && IsHangulSyllable(units[unit - 1]) && IsHangulSyllable(units[unit]);
        // Chinese and Japanese break between phrases, not inside a word or before its particle ("明日もま" over
        // "た遊ぼう"); a number or a Latin letter keeps the word that follows it ("3日", "Eキー").
        const bool followsWithoutSpaces = inside && IsWrittenWithoutSpaces(units[unit - 1]);
        const bool splitsPhrase = inside && IsWrittenWithoutSpaces(units[unit]) &&
                                  (followsWithoutSpaces ? !phraseStarts[unit] : u_isalnum(units[unit - 1]) != 0);
        // A particle closes the Latin word or the number before it across their space too ("Corvel は",
        // "127.0.0.1:19399 の"), and begins no line.
        const bool partsParticle = inside && unit >= 2 && IsHiragana(units[unit]) && units[unit - 1] == u' ' &&
                                   u_isalnum(units[unit - 2]) != 0 && !IsWrittenWithoutSpaces(units[unit - 2]);
        // A hyphen between letters holds its word together: a pronoun to its verb ("convida-te", "ți-a"), an article
        // to its preposition ("într-un"), the halves of a compound ("Nag-expire"), and an ending to the name or the
        // number before it, which may close on a digit or a vowel sign ("127.0.0.1:19399-এর", "নিশা-এর"); such a word
        // shrinks before it parts.
        const bool splitsHyphenatedWord = unit >= 2 && inside && IsHyphen(units[unit - 1]) &&
                                          EndsAWord(units[unit - 2]) && u_isalpha(units[unit]) != 0;
        breaks[unit] = units[unit] != Markup::SpritePlaceholder && units[unit] != MaiYamok && !splitsKoreanWord &&
                       !splitsPhrase && !partsParticle && !splitsHyphenatedWord;
    }
    if (!WordsHeldToTheOneBefore().empty()) {
        HoldClosingWords(units, std::vector<bool>(breaks), breaks);
    }
    HoldShortQuotationsWhole(units, breaks);
    for (const std::u16string& word : WordsHeldWhole()) {
        for (size_t at = units.find(word); at != std::u16string::npos; at = units.find(word, at + 1)) {
            std::fill(breaks.begin() + static_cast<std::ptrdiff_t>(at + 1),
                      breaks.begin() + static_cast<std::ptrdiff_t>(at + word.size()), false);
        }
    }
    return breaks;
}

} // namespace Corvel
