#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Quillmark::Modules::Settings {

// The pair of objects that shows one switch: ActiveButton while it is on, InactiveButton while off.
struct SettingsButtonPreset {
    engine::Handle<engine::GameObject> ActiveButton;
    engine::Handle<engine::GameObject> InactiveButton;
};

enum class SettingsButtonType : int32_t { Sounds = 0, Vibro = 1 };

}  // namespace Quillmark::Modules::Settings
