#pragma once
#include <cstdint>

// The four random bonuses of the HUD, in the order their presets are taken.
enum class BonusType : int32_t { Cups = 0, Boost = 1, Rush = 2, Speed = 3 };
