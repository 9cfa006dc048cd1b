/*
 * Sorts code points into writing systems by comparing them with fixed block ranges, both ends
 * included. The tests keep no state, and some build on others, so widening one range can widen
 * several answers. A block holds signs and unassigned code points as well as letters, so a match
 * does not prove a letter.
 */
#pragma once

namespace Corvel {

/// The writing system of a code point, by block.
class UnicodeUtils {
public:
    // Hiragana and katakana only; kanji fall under IsCJKIdeographs, so Japanese text needs both
    // tests.
    static constexpr bool IsJapanese(char32_t c) { return IsIn(c, 0x3040, 0x30FF); }
    // Covers single jamo as well as whole syllables, so half-composed Korean counts too.
    static constexpr bool IsKorean(char32_t c) { return IsHangulJamo(c) || IsIn(c, 0xAC00, 0xD7AF); }
    static constexpr bool IsHangulJamo(char32_t c) { return IsIn(c, 0x1100, 0x11FF) || IsIn(c, 0x3130, 0x318F); }
    static constexpr bool IsChinese(char32_t c) { return IsCJKIdeographs(c) || IsCJKExtensionA(c); }
    static constexpr bool IsCJKIdeographs(char32_t c) { return IsIn(c, 0x4E00, 0x9FFF); }
    static constexpr bool IsCJKExtensionA(char32_t c) { return IsIn(c, 0x3400, 0x4DBF); }
    static constexpr bool IsChineseSupplementary(char32_t c) { return IsIn(c, 0x20000, 0x323AF); }
    static constexpr bool IsThai(char32_t c) { return IsIn(c, 0x0E00, 0x0E7F); }
    static constexpr bool IsHindi(char32_t c) { return IsIn(c, 0x0900, 0x097F); }
    static constexpr bool IsHebrew(char32_t c) { return IsIn(c, 0x0590, 0x05FF); }
    static constexpr bool IsBengali(char32_t c) { return IsIn(c, 0x0980, 0x09FF); }
    static constexpr bool IsGreek(char32_t c) { return IsIn(c, 0x0370, 0x03FF); }
    static constexpr bool IsCyrillic(char32_t c) { return IsIn(c, 0x0400, 0x052F); }
    static constexpr bool IsLatinExtended(char32_t c) { return IsIn(c, 0x00A0, 0x024F) || IsIn(c, 0x1E00, 0x1EFF); }

    static constexpr bool IsArabic(char32_t c) {
        return IsIn(c, 0x0600, 0x06FF) || IsIn(c, 0x0750, 0x077F) || IsIn(c, 0xFB50, 0xFDFF) || IsIn(c, 0xFE70, 0xFEFF);
    }

private:
    static constexpr bool IsIn(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }
};

} // namespace Corvel
