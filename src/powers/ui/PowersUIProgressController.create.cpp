#include "powers/ui/PowersUIProgressController.h"

namespace Corvel {

Ref<PowersUIProgressController> PowersUIProgressController::Create(CharacterController& /*character*/) {
    return nullptr;
}

} // namespace Corvel
