/*
 * Cuts a flat list of rows into pages and keeps the index of the one on show. The cutting happens
 * at construction and again at each reread. Turning a page also refreshes, so the rows come fresh
 * from the getter if there is one.
 */
#include "core/debugger/fields/ListField.h"

#include <algorithm>

namespace Corvel {

ListField::ListField(std::string name, const Page& values, int elementsPerGroup,
                     FieldSetter<std::string> onValueChanged, FieldGetter<Page> refreshFunc)
    : VandorField(std::move(name)),
      _onValueChanged(std::move(onValueChanged)),
      _refreshFunc(std::move(refreshFunc)),
      _elementsPerGroup(elementsPerGroup < 1 ? values.size() : static_cast<std::size_t>(elementsPerGroup)) {
    CutIntoPages(values);
    if (!values.empty()) {
        // Pads the last page with blank items: 5 rows at 3 a page give pages of 3 and 2, and the
        // second grows to 3. Rows from a reread are not padded.
        _pages.back().resize(_elementsPerGroup);
    }
}

const ListField::Page& ListField::CurrentPage() const {
    // A reread may cut fewer pages than before, so the stored index is clamped again: 4 with 2
    // pages reads page 1.
    return _pages[ClampPage(_selectedChunkIndex)];
}

void ListField::SelectPage(int index) {
    _selectedChunkIndex = ClampPage(index);
    Refresh();
}

void ListField::Reread() {
    if (_refreshFunc) {
        CutIntoPages(_refreshFunc());
    }
}

void ListField::CutIntoPages(const Page& items) {
    // Starting with one empty page keeps back() valid and the upper bound in ClampPage at 0 or
    // more.
    _pages.assign(1, {});
    for (const ListFieldItem& item : items) {
        if (_elementsPerGroup > 0 && _pages.back().size() == _elementsPerGroup) {
            _pages.emplace_back();
        }
        _pages.back().push_back(item);
    }
}

int ListField::ClampPage(int index) const {
    return std::clamp(index, 0, static_cast<int>(_pages.size()) - 1);
}

} // namespace Corvel
