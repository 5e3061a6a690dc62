/*
 * Keeps a text size as a stored integer and lets only the three known sizes through, on reading as
 * well as on writing.
 */
#include "game/Settings/TextSize.h"

#include <string>

#include "game/Quillmark/Libs/Saves/Variables/sint.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"

namespace {

Quillmark::Saves::Variables::sint Stored() { return {TextSize::Key, 100}; }

bool Known(int32_t percent) { return percent == 100 || percent == 125 || percent == 150; }

}  // namespace

int32_t TextSize::Percent() {
    const int32_t p = Stored().Value();
    if (Known(p)) return p;
    engine::Log::Warning(std::string("TextSize ") + std::to_string(p) + " is not 100, 125 or 150; the text stays at 100 %");
    return 100;
}

// A size outside the cycle also leads to 100, so 110 gives 100.
int32_t TextSize::Next(int32_t percent) { return percent == 100 ? 125 : percent == 125 ? 150 : 100; }

void TextSize::Set(int32_t percent) { Stored().Value(Known(percent) ? percent : 100); }
