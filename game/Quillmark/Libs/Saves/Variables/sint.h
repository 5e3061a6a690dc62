#pragma once
#include "game/Quillmark/Libs/Saves/Variables/SavedVariable.h"

namespace Quillmark::Saves::Variables {

using sint = SavedVariable<int32_t>;

}  // namespace Quillmark::Saves::Variables
