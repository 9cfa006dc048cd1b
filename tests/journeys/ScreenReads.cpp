/*
 * Checks the texts on the screen as they are laid out and drawn, for journeys that walk through
 * languages and window sizes. ExpectTheScreenToRead sweeps the whole screen and reports each fault
 * it finds without stopping at the first. ExpectToRead looks at one label, found by ShownLabel,
 * and judges it by two sizes: the one its text would take if ink were free to pass the rectangle,
 * which Fitted works out, and the one it really has.
 */
#include "journeys/ScreenReads.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/TextLayout.h"
#include "journeys/EnglishLeftovers.h"
#include "journeys/NumbersFromTheRight.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIScreenView.h"
#include "ui/kit/Theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Corvel {
namespace {

/// Of the size at which a text fits its rectangle, the least that keeping its ink inside may shrink it to.
constexpr float ShrunkWordsShare = 0.75f;

/// `text` as the label would lay it out if its ink might pass its rectangle.
TextLayout Fitted(const Label& label, const std::string& text) {
    // The style is a copy and the layout a separate one, so measuring leaves the label on the
    // screen as it was.
    TextStyle mayTouch = label.Style();
    mayTouch.keepsInkInside = false;
    TextLayout fitted;
    fitted.SetText(text, mayTouch);
    fitted.Arrange(label.GetRect());
    return fitted;
}

} // namespace

void ExpectTheScreenToRead(std::string_view screen, const EnglishLeftovers* english) {
    const std::string& language = Localization::CurrentLanguage();
    for (const CanvasSighting& text : CanvasQuery::OverflowingTexts()) {
        ADD_FAILURE() << screen << " in " << language << ": \"" << text.text << "\" does not fit " << text.path;
    }
    // A banner's panel, the bar of tabs and a toast cover whatever lies beneath them (a page scrolls on under the
    // bar): only texts of one layer may not touch.
    const auto layer = [](const CanvasSighting& text) -> std::string_view {
        // A text under "UI/NavBar/" gets that prefix as its layer; one under none of the three
        // gets an empty name, so all the rest count as a single layer and are compared with each
        // other.
        for (const std::string_view covering : {"UI/LiveNotifications/", "UI/NavBar/", "UI/Toasts/"}) {
            if (text.path.starts_with(covering)) {
                return covering;
            }
        }
        return {};
    };
    const std::vector<CanvasSighting> inks = CanvasQuery::FrontTextInks();
    for (std::size_t a = 0; a < inks.size(); ++a) {
        for (std::size_t b = a + 1; b < inks.size(); ++b) {
            if (layer(inks[a]) != layer(inks[b])) {
                continue;
            }
            // Both sides must pass 1 px to count as touching: an overlap of 5 x 0.8 px is let
            // through, one of 5 x 2 px fails.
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

Handle<Label> ShownLabel(std::string_view path) {
    const std::vector<Handle<Label>> labels = Scenes::FindAll<Label>();
    // Hidden labels are passed over, and the first match wins. The end is compared by characters,
    // not by whole names, so "Status" also matches a path ending in "ServerStatus"; a longer path
    // narrows it.
    const auto shown = std::ranges::find_if(labels, [&](const Handle<Label>& label) {
        return label->Owner().ActiveInHierarchy() && CanvasQuery::PathOf(label->Owner()).ends_with(path);
    });
    return shown == labels.end() ? Handle<Label>() : *shown;
}

void ExpectToRead(std::string_view path) {
    const Handle<Label> label = ShownLabel(path);
    ASSERT_TRUE(label) << path;
    ExpectToFit(*label, label->Text(), path);
    // ExpectToFit has held the fitted size to the least that reads; this holds the real size to a
    // share of the fitted one. With 36 fitted, the label may stand at 27 but no lower.
    EXPECT_GE(label->Layout().FontSize(), ShrunkWordsShare * Fitted(*label, label->Text()).FontSize())
        << Localization::CurrentLanguage() << ": \"" << label->Text() << "\" shrinks to " << label->Layout().FontSize()
        << " at " << path;
}

// The text is passed apart from the label, so words that the label doesn't show now can be tried
// in its style and rectangle; the path serves only the message.
void ExpectToFit(const Label& label, const std::string& text, std::string_view path) {
    const TextLayout fitted = Fitted(label, text);
    EXPECT_GE(fitted.FontSize(), Kit::Theme::LeastText)
        << Localization::CurrentLanguage() << ": \"" << text << "\" shrinks to " << fitted.FontSize() << " in "
        << fitted.LineCount() << " lines at " << path;
}

std::string CurrentScreenName() {
    const auto screen = ServiceController::Get<UIController>()->CurrentScreen();
    return screen ? screen->TypeName() : "";
}

} // namespace Corvel
