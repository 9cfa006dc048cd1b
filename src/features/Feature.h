#pragma once

#include "features/FeatureConfig.h"

#include <memory>
#include <utility>

namespace Corvel {

/// A feature's place in the catalogue, whatever its configuration class.
class FeatureSlot {
public:
    /// Whether the record is switched on and enough games have been played. Never cached.
    bool IsEnabled() const;

    FeatureConfig& Record() const { return *_record; }

protected:
    explicit FeatureSlot(std::unique_ptr<FeatureConfig> record) : _record(std::move(record)) {}

private:
    std::unique_ptr<FeatureConfig> _record;
};

/// A slot with its configuration class, whose header only those who call `Config` need to include.
template <class TConfig>
class Feature : public FeatureSlot {
public:
    Feature() : FeatureSlot(std::make_unique<TConfig>()) {}

    /// The record in force. It stays at one address for the life of the catalogue, so a reference may be kept.
    TConfig& Config() const { return static_cast<TConfig&>(Record()); }
    void Initialize(TConfig config) { Config() = std::move(config); }
};

} // namespace Corvel
