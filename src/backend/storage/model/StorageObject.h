#pragma once

#include "backend/storage/model/IStorageObject.h"
#include "backend/storage/serialization/StorageContract.h"
#include "engine/data/JsonMapping.h"

namespace Corvel::Backend {

/// The base of a stored class `T`, which declares its content with `CORVEL_FIELDS` and is listed in
/// `StorageTypeRegistry`.
template <class T>
class StorageObject : public IStorageObject {
public:
    static const StorageType& Type() {
        static const StorageType type{Corvel::TypeName<T>(), [] { return Ref<IStorageObject>(MakeRef<T>()); },
                                      StorageContract::Of<T>()};
        return type;
    }

    const StorageType& GetType() const final { return Type(); }
    JsonBinding BindContent() final { return JsonMapping::Bind(static_cast<T&>(*this)); }
};

} // namespace Corvel::Backend
