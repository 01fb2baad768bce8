/*
 * Makes an empty registry and lets addAdStandIns put its entries in before any caller sees it.
 */
#include "platform/services/NativeExtensions.hpp"

#include "platform/services/AdStandIns.hpp"

namespace platform {

std::shared_ptr<NativeExtensions> NativeExtensions::createDefault(Runtime& runtime) {
    auto extensions = std::make_shared<NativeExtensions>();
    addAdStandIns(runtime, *extensions);
    return extensions;
}

}  // namespace platform
