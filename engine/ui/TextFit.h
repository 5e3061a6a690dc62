#pragma once
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/DrawList.h"

namespace engine {

class TextMeasure;

// Fits a label's coloured runs into its box: wrapped at spaces as the back end wraps them, in as
// many lines as the box holds at the label's own size, shrunk (down to a minimum size) until they
// fit, and past that cut short with an ellipsis. The result's runs carry the line breaks, so the
// back end draws exactly these lines.
class TextFit {
public:
    struct Result {
        float fontSize = 0;
        std::vector<TextRun> runs;
        Vector2 extent;          // the widest line, and the lines' height
        int lines = 0;
        bool ellipsised = false;
    };

    // A box without width or height takes the runs as they are, unwrapped.
    static void Fit(const std::vector<TextRun>& runs, float fontSize, float minSize, Vector2 box,
                    const TextMeasure& measure, Result& out);
};

}  // namespace engine
