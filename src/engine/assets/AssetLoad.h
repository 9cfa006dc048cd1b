#pragma once

#include "engine/assets/Assets.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

/// The one load of a key that all its handles share.
class AssetLoad final : public Object {
public:
    AssetLoad(std::string key, Assets::Loader loader) : _key(std::move(key)), _loader(std::move(loader)) {}

    /// Runs the loader, unless that has been done. A failure is logged here, once.
    void CompleteNow();

    const std::string& Key() const { return _key; }
    /// Completes on success and on failure alike.
    Task<> Done() const { return _done.GetTask(); }
    const Ref<Object>& Asset() const { return _asset; }
    const std::string& Error() const { return _error; }

private:
    std::string _key;
    Assets::Loader _loader;
    CompletionSource<> _done;
    Ref<Object> _asset;
    std::string _error;
    bool _hasStarted = false;
};

} // namespace Corvel
