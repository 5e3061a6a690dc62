#pragma once
#include "engine/input/KeyCode.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Interfaces that components inherit beside their component base to receive pointer events from
// the EventSystem. Only enabled components of active objects are called.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Called at the press on the object that would take a drag (a scroll view stops its glide here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Wheel and two-finger scroll, sent to the nearest handler above the object under the pointer.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

// Page Up / Page Down / Home / End, sent to the handler under the pointer, else to the first one
// in the scene.
class IPageKeyHandler {
public:
    virtual ~IPageKeyHandler() = default;
    virtual void OnPageKey(KeyCode key) = 0;
};

// The keys that are neither the back key nor a page key (F1, ?): sent to every handler on an
// active object.
class IKeyHandler {
public:
    virtual ~IKeyHandler() = default;
    virtual void OnKey(KeyCode key) = 0;
};

// The back key (Escape): only the handler drawn last (the pop-up on top) gets it, so one press
// closes one pop-up.
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel() = 0;
};

}  // namespace engine
