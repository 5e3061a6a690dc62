#pragma once
#include "game/Quillmark/Libs/Saves/Variables/SavedVariable.h"

namespace Quillmark::Saves::Variables {

using slong = SavedVariable<int64_t>;

}  // namespace Quillmark::Saves::Variables
