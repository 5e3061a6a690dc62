#pragma once

namespace Quillmark::Numbers {

class xMathf {
public:
    // Value / MaxNumber, as a fraction when ClampToOne is set and as a percentage otherwise.
    // Despite the name nothing is clamped: 150 of 100 gives 1.5 (or 150).
    static float PercentageFromNumber(float Value, float MaxNumber, bool ClampToOne);
};

}  // namespace Quillmark::Numbers
