#pragma once
#include "game/Quillmark/Libs/Saves/Variables/SavedVariable.h"

namespace Quillmark::Saves::Variables {

using sstring = SavedVariable<std::string>;

}  // namespace Quillmark::Saves::Variables
