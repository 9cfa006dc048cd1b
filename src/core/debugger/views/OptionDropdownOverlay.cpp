/*
 * Builds the open list of a drop-down as a new node tree above the rest of the canvas. Open asks
 * PlacePanel for the panel's rectangle, fills a scrolling column with one row per option and adds
 * a scrollbar if the rows are taller than the panel. Neither a pick nor a tap on the blocker
 * closes anything here: both only call back, and the caller destroys the returned root.
 */
#include "core/debugger/views/OptionDropdownOverlay.h"

#include "engine/canvas/layout/Layout.h"
#include "sdk/debugger/DebugKit.h"

#include <algorithm>

namespace Corvel {

using namespace Kit;

namespace {

using Overlay = OptionDropdownOverlay;

constexpr int SortingOrder = 32767;
constexpr Color SelectedColor{0.f, 0.867f, 0.972f};
constexpr float Corner = 16.f;

void CreateItem(Node& content, const std::string& option, bool isSelected, Action onClick) {
    const auto row = Box(content, isSelected ? SelectedColor : Colors::White, 0.f)
                         .Named(DebugKit::NodeName(option))
                         .Height(Overlay::RowHeight);
    Text(row, Literal(option), 36.f).Named("Label").Align(Anchor::Left).Fill(Insets::Sides(16.f, 4.f));
    AsButton(row)->Clicked.Subscribe(std::move(onClick));
}

void CreateScrollbar(Node& panel, ScrollView& list, float visibleShare) {
    const auto track = Box(panel, Theme::Tray, 0.f).Named("Scrollbar").Dock(Anchor::Right, Overlay::ScrollbarWidth);
    const auto slidingArea = Group(track, "Sliding Area").Fill(4.f);
    RectTransform& handle = Box(slidingArea, Tones::Locked.face, RoundedBox::Round).Named("Handle").GetRect();
    // With 528 of 880 units visible the share is 0.6, so the handle spans 0.4 to 1 at y = 1, and 0
    // to 0.6 at y = 0.
    const auto follow = [&handle, visibleShare](Vector2 position) {
        const float bottom = Math::Clamp01(position.y) * (1.f - visibleShare);
        handle.SetAnchors({0.f, bottom}, {1.f, bottom + visibleShare});
    };
    list.Scrolled.Subscribe(&handle, follow);
    // Places the handle at once, without waiting for the first scroll.
    follow(list.NormalizedPosition());
}

} // namespace

Rect OptionDropdownOverlay::PlacePanel(const Rect& screen, const Rect& caption, std::size_t optionCount) {
    const float wanted = std::min(RowHeight * static_cast<float>(optionCount), MaxPanelHeight);
    const float spaceBelow = caption.y - screen.y;
    const float spaceAbove = screen.YMax() - caption.YMax();
    // Y grows upward. Ten options want 528; with 300 free below the caption and 1532 above, 528 >
    // 300, so the list opens upward.
    const bool opensUpward = std::min(wanted, spaceAbove) > spaceBelow;
    // At least one row stays visible, even where the free space is smaller.
    const float height = std::min(wanted, std::max(opensUpward ? spaceAbove : spaceBelow, RowHeight));
    return {caption.x, opensUpward ? caption.YMax() : caption.y - height, caption.width, height};
}

Node& OptionDropdownOverlay::Open(Canvas& canvas, const RectTransform& caption, std::span<const std::string> options,
                                  int selectedIndex, const std::function<void(int)>& onPicked, Action onClosed) {
    const auto root = Group(canvas.Owner(), "OptionDropdownOverlay").Lift(SortingOrder);
    const auto blocker = Box(root, Colors::Black.WithAlpha(0.25f), 0.f).Named("Blocker");
    blocker.Add<Button>().Clicked.Subscribe(std::move(onClosed));

    const Rect area = PlacePanel(root->GetRect(), caption.ExtentIn(root), options.size());
    const float contentHeight = RowHeight * static_cast<float>(options.size());
    // The half unit keeps a rounding difference from bringing up a scrollbar.
    const bool scrolls = contentHeight > area.height + 0.5f;
    const auto panel = Box(root, Colors::White, Corner)
                           .Named("Panel")
                           .Size(area.width, area.height)
                           .On(Anchor::Center, area.Center().x, area.Center().y)
                           .Clip(Corner);
    panel->SetRaycastTarget(true);

    const auto list = ScrollColumn(panel, 0.f).Fill({.right = scrolls ? ScrollbarWidth : 0.f});
    list->SetElastic(false);
    for (int index = 0; index < std::ssize(options); ++index) {
        // Each row holds its own copy of the callback, which must outlast this call.
        CreateItem(list.content, options[index], index == selectedIndex, [onPicked, index] { onPicked(index); });
    }
    Layout::RebuildNow(list.content.GetRect());
    // Brings the selected row to the top, as far as the list's end allows: of ten rows in 528
    // units, row 2 gives 176, but row 7 gives 352 instead of 616.
    list->SetOffset({0.f, std::min(RowHeight * static_cast<float>(selectedIndex), contentHeight - area.height)});
    if (scrolls) {
        CreateScrollbar(panel, *list, area.height / contentHeight);
    }
    return root;
}

} // namespace Corvel
