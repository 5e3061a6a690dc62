/*
 * Calls the page's cremaSync, or does nothing where none is defined.
 */
#include "platform/web/WebStorage.h"

#include <emscripten.h>

namespace platform {

void WebStorage::WriteOut() {
    EM_ASM({ if (Module.cremaSync) Module.cremaSync(); });
}

}  // namespace platform
