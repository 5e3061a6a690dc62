/*
 * Forwards each query to the main camera and caches nothing, so a resize shows at once.
 */
#include "engine/ui/Screen.h"

#include "engine/ui/CameraProjection.h"

namespace engine {

int Screen::width() { return CameraProjection::main().windowWidth(); }
int Screen::height() { return CameraProjection::main().windowHeight(); }
Rect Screen::safeArea() { return CameraProjection::main().safeArea(); }

}  // namespace engine
