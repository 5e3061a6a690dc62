#pragma once
#include "game/Quillmark/Libs/Saves/Variables/SavedVariable.h"

namespace Quillmark::Saves::Variables {

using sfloat = SavedVariable<float>;

}  // namespace Quillmark::Saves::Variables
