#pragma once

// The ways a component's object can go that a remembered pointer to it must survive: at the frame's
// end, at once, and at once while something still holds its memory.
struct DestroyCase {
    const char* name;
    bool immediate;
    bool held;
};

inline constexpr DestroyCase DestroyCases[] = {
    {"at the frame's end", false, false}, {"at once", true, false}, {"at once, still held", true, true}};
