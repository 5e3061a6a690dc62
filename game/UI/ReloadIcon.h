#pragma once
#include "engine/core/GameObject.h"

// Marks the icon a machine shows while it reloads.
class ReloadIcon : public engine::ComponentOf<ReloadIcon> {};
