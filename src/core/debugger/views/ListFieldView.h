#pragma once

#include "core/debugger/FieldTypes.h"
#include "sdk/debugger/DebugWidgets.h"

#include <string>

namespace Corvel {

/// A title, the buttons that turn the pages, and the rows of one page.
class ListFieldView final : public Sdk::Debugger::DebugWidget {
public:
    /// It may lie outside the list.
    Event<int> PageRequested;

    static Ref<ListFieldView> Build(Node& parent, const std::string& title);

    void SetChunkSelector(bool active);
    void SetCurrentValue(int page);
    void Clear();
    /// Without `onClick`, the row has no button.
    void AddItem(const ListFieldItem& item, const FieldSetter<std::string>& onClick);

private:
    Handle<Node> _chunkSelectorParent;
    Handle<Label> _currentChunkText;
    Handle<Node> _rows;
    int _page = 0;
};

} // namespace Corvel
