#include "journeys/ScreenReads.h"

#include "engine/canvas/CanvasQuery.h"
#include "engine/text/Localization.h"
#include "journeys/EnglishLeftovers.h"
#include "journeys/NumbersFromTheRight.h"

#include <gtest/gtest.h>

namespace Corvel {

void ExpectTheScreenToRead(std::string_view screen, const EnglishLeftovers* english) {
    const std::string& language = Localization::CurrentLanguage();
    for (const CanvasSighting& text : CanvasQuery::OverflowingTexts()) {
        ADD_FAILURE() << screen << " in " << language << ": \"" << text.text << "\" does not fit " << text.path;
    }
    // A banner's panel covers whatever lies beneath it: only its own texts may not touch.
    const auto onABanner = [](const CanvasSighting& text) { return text.path.starts_with("UI/LiveNotifications/"); };
    const std::vector<CanvasSighting> inks = CanvasQuery::FrontTextInks();
    for (std::size_t a = 0; a < inks.size(); ++a) {
        for (std::size_t b = a + 1; b < inks.size(); ++b) {
            if (onABanner(inks[a]) != onABanner(inks[b])) {
                continue;
            }
            const Rect touch = inks[a].rect.Intersection(inks[b].rect);
            EXPECT_FALSE(touch.width > 1.f && touch.height > 1.f)
                << screen << " in " << language << ": \"" << inks[a].text << "\" at " << inks[a].path << " touches \""
                << inks[b].text << "\" at " << inks[b].path << ", by " << touch.width << " x " << touch.height << " px";
        }
    }
    if (Localization::IsRightToLeft()) {
        for (const std::string& wrong : NumbersReadFromTheLeftOnTheScreen()) {
            ADD_FAILURE() << screen << " in " << language << " reads from the left: " << wrong;
        }
    }
    if (english) {
        for (const CanvasSighting& text : CanvasQuery::Texts()) {
            EXPECT_FALSE(english->Contains(text.text))
                << screen << " in " << language << " still reads \"" << text.text << "\" at " << text.path;
        }
    }
}

} // namespace Corvel
