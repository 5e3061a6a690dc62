#pragma once
#include "engine/core/GameObject.h"

// Marks the object under which a machine creates its cups.
class Conveyor : public engine::ComponentOf<Conveyor> {};

// Marks the scrolling belt picture of a stage.
class ConveyorImage : public engine::ComponentOf<ConveyorImage> {};
