#pragma once

#include "core/debugger/fields/VandorField.h"

#include <string>
#include <vector>

namespace Corvel {

/// Rows with an action each, shown a page at a time.
class ListField final : public VandorField {
public:
    using Page = std::vector<ListFieldItem>;

    /// With `elementsPerGroup` below 1, a page is as long as `values` is now.
    ListField(std::string name, const Page& values, int elementsPerGroup, FieldSetter<std::string> onValueChanged,
              FieldGetter<Page> refreshFunc);

    /// Never empty.
    const std::vector<Page>& Values() const { return _pages; }
    const Page& CurrentPage() const;
    void SelectPage(int index);
    void RuntimeDraw(Sdk::Debugger::Screen& screen) override;

private:
    void Reread() override;
    void CutIntoPages(const Page& items);
    int ClampPage(int index) const;

    FieldSetter<std::string> _onValueChanged;
    FieldGetter<Page> _refreshFunc;
    std::vector<Page> _pages;
    /// 0 for no limit.
    std::size_t _elementsPerGroup;
    int _selectedChunkIndex = 0;
};

} // namespace Corvel
