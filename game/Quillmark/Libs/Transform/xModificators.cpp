/*
 * Puts a transform back to its neutral local pose by overwriting position, rotation and scale.
 */
#include "game/Quillmark/Libs/Transform/xModificators.h"

namespace Quillmark::Transform {

void xModificators::Reset(engine::RectTransform& Value) {
    Value.SetLocalPosition({0, 0, 0});
    Value.localEulerAngles = {0, 0, 0};
    Value.localScale = {1, 1, 1};
}

}  // namespace Quillmark::Transform
