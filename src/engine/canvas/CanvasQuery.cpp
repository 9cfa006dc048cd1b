/*
 * Answers questions about what the canvases show, each from a snapshot taken at the time of the
 * call. The queries walk the snapshot's entries, one graphic at a time, and filter them by alpha
 * and visible rectangle. Controls are found upwards from the graphics that lead to them, and are
 * kept only where the hit tester finds a point that reaches them. Text queries make no such test.
 * `FindButton` searches the result of `Buttons`, and the paths in both come from `PathOf`.
 */
#include "engine/canvas/CanvasQuery.h"

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/NonDrawingGraphic.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/controls/Selectable.h"
#include "engine/canvas/input/HitTester.h"
#include "engine/canvas/input/PointerRouter.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

namespace Corvel {
namespace {

// An entry below this alpha counts as unseen. For a label the inherited alpha is multiplied by its
// own colour's, so 0.1 in a group faded to 0.1 comes to 0.01 and is skipped; for a control the
// inherited alpha alone is compared.
constexpr float FaintestAlpha = 0.02f;
/// Where a list is looked at for a point that a drag would scroll it from, as shares of its rectangle.
constexpr Vector2 AreaProbes[] = {{0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}, {0.75f, 0.25f}};

/// Empty for anything but a label that can be seen.
std::string VisibleText(const HitTester::Entry& entry) {
    const auto* label = dynamic_cast<const Label*>(entry.item.graphic);
    const bool isSeen = label && entry.item.context.alpha * label->GetColor().a >= FaintestAlpha;
    // Callers take a text that is not empty as proof that the graphic is a `Label` and cast it
    // statically, so no other graphic may yield one.
    return isSeen && !entry.VisibleScreenRect().IsEmpty() ? label->Layout().PlainText() : std::string{};
}

Node* ControlOf(const Graphic* graphic) {
    return graphic ? PointerRouter::PressHandlerOf(&graphic->Owner()) : nullptr;
}

/// A control that is switched off, by itself or by a group above it, still stops the pointer but takes no press.
bool TakesPresses(const Node& control) {
    const auto selectables = control.GetAll<Selectable>();
    // With no `Selectable` there is nothing to switch the control off, so it takes presses; with
    // several, one that can interact is enough.
    return selectables.empty() ||
           std::ranges::any_of(selectables, [](const auto& each) { return each->CanInteract(); });
}

/// The control that a press on the entry reaches. A locked control that shows counts; one that is switched off and
/// not yet faded in (a way out that waits before it offers itself) does not.
Node* ReachedControlOf(const HitTester::Entry& entry) {
    Node* control = entry.item.graphic->IsRaycastTarget() ? ControlOf(entry.item.graphic) : nullptr;
    const bool isSeen = entry.item.context.alpha >= FaintestAlpha;
    return control && (isSeen || TakesPresses(*control)) ? control : nullptr;
}

std::string TextOn(const HitTester& screen, const Node& control) {
    std::string joined;
    for (const HitTester::Entry& entry : screen.Entries()) {
        // Being a raycast target is not asked for here, so a label that lets the pointer through
        // still adds to its control's text.
        const std::string text = ControlOf(entry.item.graphic) == &control ? VisibleText(entry) : std::string{};
        // A space goes only between two texts that are not empty: "Buy", nothing and "5" join as
        // "Buy 5".
        joined += joined.empty() || text.empty() ? text : " " + text;
    }
    return joined;
}

HitTester CaptureScreen() {
    // The update has to come before the capture, so that the snapshot is of canvases already
    // brought up to date. It also means that a query does canvas work and is more than a read.
    CanvasSystem::Update();
    HitTester screen;
    screen.Capture();
    return screen;
}

} // namespace

std::string CanvasQuery::PathOf(const Node& node) {
    const Node* parent = node.Parent();
    if (!parent) {
        return node.Name();
    }
    // Only siblings ahead of the node are counted, so three children named Row under List become
    // List/Row, List/Row[1] and List/Row[2]. An index therefore shifts when an earlier namesake
    // comes or goes. A node without a parent gets no index.
    int namesakes = 0;
    for (const auto& sibling : parent->Children()) {
        if (sibling.Get() == &node) {
            break;
        }
        namesakes += sibling->Name() == node.Name() ? 1 : 0;
    }
    const std::string path = fmt::format("{}/{}", PathOf(*parent), node.Name());
    return namesakes > 0 ? fmt::format("{}[{}]", path, namesakes) : path;
}

std::vector<CanvasSighting> CanvasQuery::Buttons() {
    const HitTester screen = CaptureScreen();
    std::vector<CanvasSighting> buttons;
    std::vector<const Node*> listed;
    for (const HitTester::Entry& entry : screen.Entries()) {
        const Node* control = ReachedControlOf(entry);
        if (!control || std::ranges::find(listed, control) != listed.end()) {
            continue;
        }
        const Rect rect = entry.VisibleScreenRect();
        // The control is marked as listed only once a point reaches it. When its first graphic is
        // covered or has no visible part, a later graphic of the same control can still get it
        // listed, and the rectangle is then that graphic's.
        if (const auto reach = rect.IsEmpty() ? std::nullopt : screen.FindReach(*control, rect)) {
            listed.push_back(control);
            buttons.push_back({PathOf(*control), TextOn(screen, *control), rect, reach->point});
        }
    }
    return buttons;
}

std::vector<ReachableControl> CanvasQuery::Controls() {
    const HitTester screen = CaptureScreen();
    std::vector<ReachableControl> controls;
    for (const HitTester::Entry& entry : screen.Entries()) {
        Node* control = ReachedControlOf(entry);
        if (!control || std::ranges::any_of(controls, [&](const auto& listed) { return listed.node == control; })) {
            continue;
        }
        const Rect rect = entry.VisibleScreenRect();
        if (!rect.IsEmpty() && screen.FindReach(*control, rect)) {
            // At least one of the two flags is true, because `ReachedControlOf` drops a control
            // that is both unseen and switched off.
            controls.push_back({*control, rect, entry.item.context.alpha >= FaintestAlpha, TakesPresses(*control)});
        }
    }
    return controls;
}

std::vector<ReachableControl> CanvasQuery::ScrollAreas() {
    const HitTester screen = CaptureScreen();
    // A drag at a point scrolls the innermost list around what the press meets there.
    const auto scrollsAt = [&screen](const Node& area, Vector2 point) {
        const Graphic* hit = screen.HitTest(point);
        Node* node = hit ? &hit->Owner() : nullptr;
        // A point over a nested list counts for the inner one alone, so an outer list whose probes
        // all land on inner lists is left out. Where nothing is hit, the node stays null and no
        // list matches.
        while (node && !node->Get<ScrollView>()) {
            node = node->Parent();
        }
        return node == &area;
    };
    std::vector<ReachableControl> areas;
    for (const HitTester::Entry& entry : screen.Entries()) {
        Node& node = entry.item.graphic->Owner();
        // The view is looked for on the graphic's own node and not above it, so a list is found
        // through a graphic that sits beside its `ScrollView`.
        const auto view = node.Get<ScrollView>();
        const bool isListed =
            std::ranges::any_of(areas, [&node](const ReachableControl& listed) { return listed.node.Get() == &node; });
        if (!view || !view->IsActiveAndEnabled() || isListed) {
            continue;
        }
        const Rect rect = entry.VisibleScreenRect();
        // For a rectangle of 200 by 100 the probes lie at (100, 50), (50, 25), (150, 75), (50, 75)
        // and (150, 25) from its minimum corner. The first that scrolls this list settles it.
        const bool isReached = std::ranges::any_of(
            AreaProbes, [&](Vector2 fraction) { return scrollsAt(node, rect.Min() + rect.Size() * fraction); });
        if (!rect.IsEmpty() && isReached) {
            areas.push_back({node, rect});
        }
    }
    return areas;
}

std::vector<CanvasSighting> CanvasQuery::Texts() {
    const HitTester screen = CaptureScreen();
    std::vector<CanvasSighting> texts;
    for (const HitTester::Entry& entry : screen.Entries()) {
        // No hit test is made, so a label is listed even where a press would meet something else.
        if (std::string text = VisibleText(entry); !text.empty()) {
            texts.push_back({PathOf(entry.item.graphic->Owner()), std::move(text), entry.VisibleScreenRect()});
        }
    }
    return texts;
}

std::vector<CanvasSighting> CanvasQuery::OverflowingTexts() {
    const HitTester screen = CaptureScreen();
    std::vector<CanvasSighting> texts;
    for (const HitTester::Entry& entry : screen.Entries()) {
        std::string text = VisibleText(entry);
        if (!text.empty() && static_cast<const Label*>(entry.item.graphic)->Layout().Overflows()) {
            texts.push_back({PathOf(entry.item.graphic->Owner()), std::move(text), entry.VisibleScreenRect()});
        }
    }
    return texts;
}

std::vector<CanvasSighting> CanvasQuery::FrontTextInks() {
    constexpr float WholeScreen = 0.99f;
    const HitTester screen = CaptureScreen();
    const float screenArea = Screen::Size().x * Screen::Size().y;
    std::vector<CanvasSighting> texts;
    for (const HitTester::Entry& entry : screen.Entries()) {
        const Rect shown = entry.VisibleScreenRect();
        // An entry that takes up nearly the whole screen drops the texts gathered so far, which
        // treats earlier entries as lying behind later ones. On a screen of 1000 by 800 that takes
        // 792,000 square pixels.
        if (shown.width * shown.height >= WholeScreen * screenArea && entry.item.context.alpha > 0.f) {
            texts.clear();
        } else if (std::string text = VisibleText(entry); !text.empty()) {
            const Rect ink =
                static_cast<const Label*>(entry.item.graphic)->Layout().InkExtent(/*withFieldMargin=*/false);
            texts.push_back({PathOf(entry.item.graphic->Owner()), std::move(text), entry.VisibleScreenRectOf(ink)});
        }
    }
    return texts;
}

std::optional<Rect> CanvasQuery::InkOf(const Node& node) {
    const HitTester screen = CaptureScreen();
    std::optional<Rect> ink;
    for (const HitTester::Entry& entry : screen.Entries()) {
        // The result keeps no value when no label within `node` shows text, which callers can tell
        // from an empty rectangle.
        if (!entry.item.graphic->Owner().IsWithin(node) || VisibleText(entry).empty()) {
            continue;
        }
        const Rect letters = entry.VisibleScreenRectOf(
            static_cast<const Label*>(entry.item.graphic)->Layout().InkExtent(/*withFieldMargin=*/false));
        ink = ink ? ink->Union(letters) : letters;
    }
    return ink;
}

std::optional<Rect> CanvasQuery::DrawnOf(const Node& node, std::optional<Rect> area, float inkMargin) {
    constexpr float Rounding = 1.f;
    const HitTester screen = CaptureScreen();
    const Node* neighbours = node.Parent();
    const auto liesWithinArea = [&](const HitTester::Entry& entry) {
        // Graphics outside the node count only if they share its parent, so without an area or a
        // parent the node's own graphics are the only ones measured.
        if (!area || !neighbours || !entry.item.graphic->Owner().IsWithin(*neighbours)) {
            return false;
        }
        const Rect rect = entry.VisibleScreenRect();
        // The union equals the area only if the rectangle adds nothing to it. With an area from 0
        // to 100, a side at 100.5 still fits within the rounding, and one at 102 does not.
        return !rect.IsEmpty() && area->Expanded(Rounding).Union(rect) == area->Expanded(Rounding);
    };
    std::optional<Rect> drawn;
    for (const HitTester::Entry& entry : screen.Entries()) {
        const Graphic& graphic = *entry.item.graphic;
        const bool isSeen = entry.item.context.alpha * graphic.GetColor().a >= FaintestAlpha;
        const bool isOwn = graphic.Owner().IsWithin(node);
        if (!isSeen || dynamic_cast<const NonDrawingGraphic*>(&graphic) || (!isOwn && !liesWithinArea(entry))) {
            continue;
        }
        std::optional<Rect> shown;
        if (const auto* label = dynamic_cast<const Label*>(&graphic)) {
            // A label without visible text adds nothing; it does not fall back to its rectangle,
            // which may be far larger than its letters.
            if (!VisibleText(entry).empty()) {
                shown =
                    entry.VisibleScreenRectOf(label->Layout().InkExtent(/*withFieldMargin=*/false)).Expanded(inkMargin);
            }
        } else if (const Rect rect = entry.VisibleScreenRect(); !rect.IsEmpty()) {
            shown = rect;
        }
        if (shown) {
            drawn = drawn ? drawn->Union(*shown) : *shown;
        }
    }
    return drawn;
}

std::optional<CanvasSighting> CanvasQuery::FindButton(std::string_view path) {
    // The leading slash makes the ending match whole names: "Ok" finds "Menu/Ok" but not
    // "Menu/NotOk".
    const std::string ending = fmt::format("/{}", path);
    std::optional<CanvasSighting> found;
    for (const CanvasSighting& button : Buttons()) {
        const bool hasWholeMatch = found && found->path == path;
        // A whole match replaces a match by ending and is not replaced by one. Between matches of
        // the same kind the later button wins, so the loop has to run to the end.
        if (button.path == path || (!hasWholeMatch && button.path.ends_with(ending))) {
            found = button;
        }
    }
    return found;
}

} // namespace Corvel
