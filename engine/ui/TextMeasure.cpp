/*
 * Estimates text sizes from fixed proportions of the font size, and keeps the measure in use in a
 * ServiceSlot.
 */
#include "engine/ui/TextMeasure.h"

#include <cstddef>
#include <utility>

#include "engine/services/ServiceSlot.h"

namespace engine {

float TextMeasure::Width(std::string_view text, float size) const {
    std::size_t points = 0;
    // Counts every byte but UTF-8 continuation bytes: an "n" and a two-byte letter are 2 points,
    // 12.4 wide at size 10.
    for (char c : text) points += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return static_cast<float>(points) * 0.62f * size;
}

float TextMeasure::Height(float size) const { return 1.17f * size; }

float TextMeasure::LineSkip(float size) const { return 1.17f * size; }

const TextMeasure& TextMeasure::Current() { return ServiceSlot<TextMeasure>::GetOrInstall<TextMeasure>(); }

std::shared_ptr<TextMeasure> TextMeasure::Install(std::shared_ptr<TextMeasure> measure) {
    return ServiceSlot<TextMeasure>::Install(std::move(measure));
}

}  // namespace engine
