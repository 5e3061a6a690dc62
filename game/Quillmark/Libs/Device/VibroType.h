/*
 * Names the three vibration strengths that xVibration turns into milliseconds.
 */
#pragma once
#include <cstdint>

namespace Quillmark::Device {

enum class VibroType : int32_t { Light = 0, Medium = 1, Heavy = 2 };

}  // namespace Quillmark::Device
