#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The generated, time-limited special offer.
// TODO(meta/offers/special): everything but what the home screen calls; be an IHomeEventButtonOwner
class DynamicSpecialOfferController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool CheckAndShow() { return false; }
};

} // namespace Corvel
