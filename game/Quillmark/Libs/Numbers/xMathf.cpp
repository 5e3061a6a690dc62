/*
 * Turns a value into its share of a maximum: 30 of 120 gives 0.25 or 25.
 */
#include "game/Quillmark/Libs/Numbers/xMathf.h"

namespace Quillmark::Numbers {

float xMathf::PercentageFromNumber(float Value, float MaxNumber, bool ClampToOne) {
    return Value / MaxNumber * (ClampToOne ? 1.0f : 100.0f);
}

}  // namespace Quillmark::Numbers
