/*
 * Answers service lookups by asking the accepted controllers one after another, in the order in
 * which they were accepted, so the first controller that has the type wins. All calls share one
 * static list, which TryRegister extends and Unregister shrinks. Registering a service by layer
 * goes through the same list to pick the controller.
 */
#include "core/services/ServiceController.h"

#include "core/services/AbstractChildServiceController.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {
namespace {

// Holds at most one controller per id, since TryRegister checks before it adds. Lookups
// dereference the entries directly, so a controller has to leave the list before it dies.
std::vector<Handle<AbstractChildServiceController>> accepted;

AbstractChildServiceController& RequireLayer(ServiceLayers layer) {
    const auto controller = ServiceController::GetServiceControllerByLayer(layer);
    if (!controller) {
        throw std::logic_error("No service controller of that layer is running");
    }
    return *controller;
}

} // namespace

bool ServiceController::IsRegistered(ServiceControllerIds id) {
    return std::ranges::any_of(accepted, [id](const auto& controller) { return controller->Id() == id; });
}

void ServiceController::Register(const Ref<IService>& service, ServiceLayers layer) {
    RequireLayer(layer).Register(service);
}
void ServiceController::Unregister(const Ref<IService>& service, ServiceLayers layer) {
    RequireLayer(layer).Unregister(service);
}

bool ServiceController::TryRegister(AbstractChildServiceController& controller) {
    if (IsRegistered(controller.Id())) {
        return false;
    }
    accepted.emplace_back(controller);
    return true;
}

void ServiceController::Unregister(AbstractChildServiceController& controller) {
    std::erase(accepted, &controller);
}

// Ids are unique here but layers are not: of two scene controllers accepted one after the other,
// the first is returned.
Handle<AbstractChildServiceController> ServiceController::GetServiceControllerByLayer(ServiceLayers layer) {
    const auto found =
        std::ranges::find_if(accepted, [layer](const auto& controller) { return controller->Layer() == layer; });
    return found == accepted.end() ? nullptr : *found;
}

bool ServiceController::IsApplicationQuitting() {
    return Application::IsQuitting();
}
void ServiceController::ResetStaticState() {
    accepted.clear();
}

Object* ServiceController::Find(const ServiceKey& key) {
    // The index and the size are read afresh each round, so the loop stays valid if a lookup makes
    // the list grow.
    for (size_t i = 0; i < accepted.size(); ++i) {
        if (Object* service = accepted[i]->Find(key)) {
            return service;
        }
    }
    return nullptr;
}

std::vector<Object*> ServiceController::FindAll(bool (*isWanted)(Object*)) {
    std::vector<Object*> all;
    // Walks a copy, so that changes to the list meanwhile cannot disturb the loop.
    for (const auto& controller : std::vector(accepted)) {
        std::ranges::copy_if(controller->Services(), std::back_inserter(all), isWanted);
    }
    return all;
}

void ServiceController::ReportMiss(const std::type_info& type) {
    if (!IsApplicationQuitting()) {
        Log::Write(LogType::Exception,
                   fmt::format("[ServiceController] Service of type {} not found.", TypeName(type)));
    }
}

} // namespace Corvel
