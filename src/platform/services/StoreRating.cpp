/*
 * Makes the desktop rating service the default, without using the runtime.
 */
#include "platform/services/StoreRating.hpp"

namespace platform {

std::shared_ptr<StoreRating> StoreRating::createDefault(Runtime&) {
    return std::make_shared<DesktopStoreRating>();
}

}  // namespace platform
