#pragma once
#include "game/Quillmark/Libs/Saves/Variables/SavedVariable.h"

namespace Quillmark::Saves::Variables {

using sbool = SavedVariable<bool>;

}  // namespace Quillmark::Saves::Variables
