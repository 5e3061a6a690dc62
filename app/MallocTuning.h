#pragma once

namespace app {

// glibc's allocator, set for a program whose memory is mostly a few big, long-lived blocks (the
// renderer's textures): it must run first in main, before any thread exists.
class MallocTuning {
public:
    // One arena for all threads: the renderer's dozens of rasteriser threads and our picture
    // workers each keep a private arena's freed memory otherwise. Blocks from 128 KiB go to their
    // own mappings and go back to the system when freed, and so does free memory at the heap's
    // top, instead of the thresholds growing with the first big block freed (a rasterised
    // picture) and the heap keeping what it once held.
    static void Apply();
};

}  // namespace app
