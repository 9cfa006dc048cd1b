#pragma once

#include "cloudsave/DataSavingController.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Node;

/// Asks which of two saves to keep.
// TODO(cloudsave): everything but what the profile calls
class DataSavingMergeAccountsView final : public Component {
public:
    static Ref<DataSavingMergeAccountsView> Build(Node& parent) {
        return parent.CreateChild("MergeAccounts").Add<DataSavingMergeAccountsView>();
    }

    void Show(const AccountConflict& conflict) { conflict.Choose(AccountConflictChoice::Abort); }
};

} // namespace Corvel
