/*
 * Shows one page of rows under a heading with buttons to turn the pages. The buttons change
 * nothing here: they raise PageRequested with a neighbouring number. The listener answers by
 * setting the page number, clearing the rows and adding the new ones, in that order of clearing
 * before adding.
 */
#include "core/debugger/views/ListFieldView.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "sdk/debugger/DebugKit.h"

namespace Corvel {

using namespace Kit;

Ref<ListFieldView> ListFieldView::Build(Node& parent, const std::string& title) {
    Draft root(parent, DebugKit::NodeName(title));
    auto& view = Place(root).Add<ListFieldView>();
    AsColumn(root, DebugKit::Gap);

    const auto heading = DebugKit::AsLine(Group(root, "Heading"), DebugKit::RowHeight / 2.f);
    DebugKit::Caption(heading, title);
    const auto selector = Row(heading, DebugKit::Gap);
    const auto previous = DebugKit::Step(selector, "Previous", "chevron-left");
    view._currentChunkText = Text(selector, {}, DebugKit::TextSize).Size(DebugKit::RowHeight);
    const auto next = DebugKit::Step(selector, "Next", "chevron-right");
    // The buttons and the number sit under this node, so switching it off hides them together.
    view._chunkSelectorParent = selector;
    view._rows = Column(root, DebugKit::Gap / 2.f).Named("Rows");

    // The page is read at the click, not when the button is built. On page 0 this raises -1, which
    // the listener has to bring into range.
    previous->Clicked.Subscribe(&view, [&view] { view.PageRequested.Raise(view._page - 1); });
    next->Clicked.Subscribe(&view, [&view] { view.PageRequested.Raise(view._page + 1); });
    return root.Wake(view);
}

void ListFieldView::SetChunkSelector(bool active) {
    _chunkSelectorParent->SetActive(active);
}

void ListFieldView::SetCurrentValue(int page) {
    _page = page;
    // The number is shown as it is stored, counted from 0.
    _currentChunkText->SetText(std::to_string(page));
}

void ListFieldView::Clear() {
    // Walks a copy of the child list, because destroying a row may change the original during the
    // loop. The rows go immediately, so none remain beside those added next.
    for (const Ref<Node>& row : std::vector(_rows->Children())) {
        DestroyImmediate(row);
    }
}

void ListFieldView::AddItem(const ListFieldItem& item, const FieldSetter<std::string>& onClick) {
    const auto row = Box(*_rows, Theme::Tray).Named(DebugKit::NodeName(item.Title));
    AsRow(row, DebugKit::Gap, Insets::Sides(Theme::Gap, 12.f));
    // The picture comes from a function, called once as the row is built; a row without one gets
    // no icon.
    if (item.Image) {
        Icon(row, "", DebugKit::RowHeight)->SetSprite(item.Image());
    }
    const auto texts = Column(row, 0.f).Grow();
    // Blank texts get dashes, so the blank items that pad a last page still show as rows.
    Paragraph(texts, Literal(item.Title.empty() ? "---" : item.Title), DebugKit::TextSize).Align(Anchor::Left);
    Note(texts, Literal(item.Subtitle.empty() ? "--" : item.Subtitle)).Align(Anchor::Left);
    if (onClick) {
        // The handler keeps its own copies of the action and the id, because the item may be gone
        // by the time of the click: a reread replaces the pages it came from.
        DebugKit::Step(row, "Button", "play")->Clicked.Subscribe([onClick, id = item.Id] { onClick(id); });
    }
}

} // namespace Corvel
