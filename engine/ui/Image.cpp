#include "engine/ui/Image.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    if (!(amount > 0)) {
        fillAmount_ = 0;   // also NaN
    } else {
        fillAmount_ = amount > 1 ? 1.0f : amount;
    }
}

}  // namespace engine
