/*
 * Lays pictures out in rows and copies them onto shared pages. Places are worked out first, using
 * only the heights of the pages, and the bitmaps are created and filled once these heights are
 * final. A single picture skips all this and becomes its own page without a margin, and an empty
 * map gives no pages.
 */
#include "Atlas.h"

#include <algorithm>
#include <functional>

namespace Corvel::Bake {

namespace {

constexpr int PageWidth = 2048;
constexpr int MaxPageHeight = 4096;
/// With cells on a grid of twice this, neighbours stay apart down to the third mipmap.
constexpr int Margin = 4;

// Adds the margin on both sides and rounds up to the grid of 8: a side of 100 needs 108 and gets
// 112.
int CellSize(int pictureSize) {
    constexpr int Grid = 2 * Margin;
    return (pictureSize + 2 * Margin + Grid - 1) / Grid * Grid;
}

} // namespace

Atlas Atlas::Pack(const std::map<std::string, Bitmap>& pictures) {
    Atlas atlas;
    if (pictures.size() == 1) {
        const auto& [key, picture] = *pictures.begin();
        atlas.Pages.push_back(picture);
        atlas.Places[key] = {.Width = picture.Width(), .Height = picture.Height()};
        return atlas;
    }

    std::vector<std::string> keys;
    for (const auto& [key, picture] : pictures) {
        keys.push_back(key);
    }
    std::ranges::sort(keys, std::greater{}, [&](const std::string& key) { return pictures.at(key).Height(); });

    std::vector<int> pageHeights;
    int shelfTop = 0;
    // Starting at the right edge makes the first picture open a shelf, and with it the first page.
    int x = PageWidth;
    for (const std::string& key : keys) {
        const Bitmap& picture = pictures.at(key);
        if (x + CellSize(picture.Width()) > PageWidth) {
            if (pageHeights.empty() || pageHeights.back() + CellSize(picture.Height()) > MaxPageHeight) {
                pageHeights.push_back(0);
            }
            // The first picture of a shelf is its tallest because of the sorting, so its cell sets
            // the height for all that follow.
            shelfTop = pageHeights.back();
            pageHeights.back() += CellSize(picture.Height());
            x = 0;
        }
        const auto page = static_cast<int>(pageHeights.size()) - 1;
        atlas.Places[key] = {page, x + Margin, shelfTop + Margin, picture.Width(), picture.Height()};
        x += CellSize(picture.Width());
    }

    for (const int height : pageHeights) {
        atlas.Pages.emplace_back(PageWidth, height);
    }
    for (const auto& [key, place] : atlas.Places) {
        atlas.Pages[place.Page].Paste(pictures.at(key), place.X, place.Y, Margin);
    }
    return atlas;
}

} // namespace Corvel::Bake
