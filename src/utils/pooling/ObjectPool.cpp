/*
 * Keeps one VariantPool for each configured variant name and routes calls to it by that name. The
 * config must be set before Initialize, which builds the variants one after another; Prewarm then
 * fills them. After Dispose the list stays empty, and Return and ReturnAll only log an error.
 */
#include "utils/pooling/ObjectPool.h"

#include "core/logging/VandorLogger.h"

#include <algorithm>

namespace Corvel {

Task<> AnyObjectPool::Initialize(CancellationToken token) {
    // Checked first, so a disabled pool needs no config.
    if (!IsPoolEnabled() || _isInitialized) {
        co_return;
    }
    if (_isDisposed) {
        throw std::logic_error("Cannot access a disposed object: " + Name());
    }
    if (!_config) {
        throw std::logic_error(Describe("Pool config is not assigned."));
    }
    try {
        for (const VariantPoolConfig& variant : _config->Variants) {
            co_await AddVariant(variant, token);
        }
    } catch (...) {
        // One failed variant takes down those already built. The pool then counts as disposed, so
        // another Initialize throws.
        Dispose();
        throw;
    }
    _isInitialized = true;
}

Task<> AnyObjectPool::AddVariant(VariantPoolConfig config, CancellationToken token) {
    const std::string name(config.Variant.empty() ? DefaultPoolVariant : config.Variant);
    // A single variant keeps its instances directly under the pool's node; with two or more, each
    // gets a child node of its own.
    Node& container = _config->Variants.size() < 2 ? Owner() : Owner().CreateChild(name);
    const Ref<VariantPool> pool = CreateVariantPool();
    std::erase_if(_variantPools, [&name](const NamedVariant& variant) { return variant.Name == name; });
    // Listed before it is initialised, so that Dispose also reaches a variant that fails halfway.
    _variantPools.push_back({name, pool});
    return pool->Initialize(std::move(config), container, std::move(token));
}

Task<> AnyObjectPool::Prewarm(CancellationToken token) {
    // The size is read again on each pass, because a Dispose during the wait empties the list.
    for (std::size_t index = 0; IsPoolEnabled() && index < _variantPools.size(); ++index) {
        co_await _variantPools[index].Pool->Prewarm(token);
    }
}

void AnyObjectPool::Dispose() {
    if (std::exchange(_isDisposed, true)) {
        return;
    }
    for (const NamedVariant& variant : std::exchange(_variantPools, {})) {
        variant.Pool->Dispose();
    }
}

bool AnyObjectPool::Return(const Handle<Object>& instance, std::string_view variant) {
    VariantPool* pool = RequireUsable() ? RequireVariant(variant) : nullptr;
    return pool && pool->Return(instance);
}

void AnyObjectPool::ReturnAll() {
    if (!RequireUsable()) {
        return;
    }
    // The copy holds a reference to each variant pool, so the loop survives a clean-up that
    // disposes this pool.
    for (const NamedVariant& variant : std::vector(_variantPools)) {
        variant.Pool->ReturnAll();
    }
}

// Logs nothing for an unknown variant. A null handle is ruled out first, since the active list can
// hold handles to destroyed instances.
bool AnyObjectPool::Contains(const Handle<Object>& instance, std::string_view variant) const {
    const VariantPool* pool = FindVariant(variant);
    return instance && pool && std::ranges::count(pool->ActiveItems(), instance) > 0;
}

int AnyObjectPool::GetInactiveCount(std::string_view variant) const {
    const VariantPool* pool = FindVariant(variant);
    return pool ? static_cast<int>(pool->InactiveItems().size()) : 0;
}

VariantPool* AnyObjectPool::FindVariant(std::string_view variant) const {
    const auto found =
        std::ranges::find(_variantPools, variant.empty() ? DefaultPoolVariant : variant, &NamedVariant::Name);
    return found == _variantPools.end() ? nullptr : found->Pool.Get();
}

VariantPool* AnyObjectPool::RequireVariant(std::string_view variant) const {
    VariantPool* pool = FindVariant(variant);
    if (!pool) {
        VandorLogger::LogError(Describe(fmt::format("Variant pool doesn't exist: {}", variant)), LogCategory::Pools);
    }
    return pool;
}

bool AnyObjectPool::RequireUsable() const {
    if (_isDisposed) {
        VandorLogger::LogError(Describe("Trying to use already disposed pool."), LogCategory::Pools);
    }
    return !_isDisposed;
}

std::string AnyObjectPool::Describe(std::string_view message) const {
    return fmt::format("[{}][{}] {}", _type.Name, Name(), message);
}

} // namespace Corvel
