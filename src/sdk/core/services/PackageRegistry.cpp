/*
 * Keeps the packages sorted, starts them once and stops them, with each step run through Attempt.
 * Initialize calls each package and then the per-package handlers, and after the last package the
 * handlers for the whole set. Shutdown clears the flag, so that Initialize can run again.
 */
#include "sdk/core/services/PackageRegistry.h"

#include "sdk/core/diagnostics/LogContext.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Corvel::Sdk {
namespace {

// Exceptions derived from std::exception become a log line and false; others pass through to the
// caller.
bool Attempt(const Action& step, std::string_view failure) {
    try {
        step();
        return true;
    } catch (const std::exception&) {
        CoreLogger::Core().Exception(std::current_exception(), failure);
        return false;
    }
}

} // namespace

void PackageRegistry::AddPackage(std::shared_ptr<IPackage> package) {
    if (!package) {
        throw std::invalid_argument("Package cannot be null");
    }
    // typeid on a reference gives the object's own class, so packages are told apart by concrete
    // type and not by name.
    const IPackage& added = *package;
    if (Find(typeid(added))) {
        throw std::invalid_argument(fmt::format("Package {} was already registered", added.Name()));
    }
    CoreLogger::Core().Info("Adding package " + added.Name());
    _packages.push_back(std::move(package));
    // Priorities and names of (5, B), (5, A) and (1, C) end up as C, A, B.
    std::ranges::stable_sort(_packages, {}, [](const auto& each) { return std::pair(each->Priority(), each->Name()); });
}

IPackage* PackageRegistry::Find(const std::type_info& type) const {
    for (const auto& package : _packages) {
        if (IPackage& candidate = *package; typeid(candidate) == type) {
            return &candidate;
        }
    }
    return nullptr;
}

void PackageRegistry::Initialize() {
    if (_isInitialized) {
        return;
    }
    bool allSucceeded = true;
    // Loops over a copy, so a package may add another meanwhile; the newcomer is not started in
    // this pass.
    for (const auto& package : std::vector(_packages)) {
        allSucceeded &= InitializePackage(*package);
    }
    if (!allSucceeded) {
        CoreLogger::Core().Error("Failed to initialize packages, some features might not work as expected!");
    }
    // Set even after failures, and before the handlers, so that they already see IsInitialized as
    // true.
    _isInitialized = true;
    for (const Action& handler : std::vector(_allPackagesInitialized)) {
        Attempt(handler, "AllPackagesInitialized handler failed.");
    }
}

bool PackageRegistry::InitializePackage(IPackage& package) const {
    const std::string name = package.Name();
    CoreLogger::Core().Info("Initializing package " + name);
    if (!Attempt([&] { package.Initialize(); }, "Failed to initialize package " + name)) {
        return false;
    }
    for (const PackageHandler& handler : std::vector(_packageInitialized)) {
        Attempt([&] { handler(package); }, "PackageInitialized handler failed for package '" + name + "'.");
    }
    // A failed handler is only logged; the package still counts as initialized.
    return true;
}

void PackageRegistry::Shutdown() {
    // The order is the same as at the start, not the reverse, and includes packages whose
    // Initialize failed.
    for (const auto& package : std::vector(_packages)) {
        CoreLogger::Core().Info("Shutting-down package " + package->Name());
        Attempt([&] { package->Shutdown(); }, "Failed to shut down package " + package->Name());
    }
    _isInitialized = false;
}

} // namespace Corvel::Sdk
