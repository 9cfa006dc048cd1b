/*
 * Ties a field to the widget that shows it: a refresh rereads the value first, then runs the
 * stored action that displays it.
 */
#include "core/debugger/fields/VandorField.h"

#include "core/debugger/FieldGroup.h"

namespace Corvel {

bool VandorField::MatchesSearchText(std::string_view searchText) const {
    return FieldGroup::MatchesSearchText(searchText, _name);
}

void VandorField::Refresh() {
    Reread();
    UpdateView();
}

void VandorField::BindView(const Object& view, Action show) {
    // Drawing the field again replaces this action, so updates go to the newest widget.
    _show = WhileAlive(view, std::move(show));
    UpdateView();
}

void VandorField::UpdateView() const {
    if (_show) {
        _show();
    }
}

} // namespace Corvel
