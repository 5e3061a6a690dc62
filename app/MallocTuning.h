#pragma once

namespace app {

// glibc's allocator, set for a program whose memory is mostly a few big, long-lived blocks (the
// renderer's textures).
class MallocTuning {
public:
    // One arena for all threads: the renderer's dozens of rasteriser threads and our picture
    // workers each keep a private arena's freed memory otherwise. It must run first in main,
    // before any thread exists.
    static void Apply();
    // Blocks from 128 KiB go to their own mappings and go back to the system when freed, and so
    // does free memory at the heap's top, instead of the thresholds growing with the first big
    // block freed (a rasterised picture) and the heap keeping what it once held; what the heap
    // holds free by then goes back at once. A window's start calls it once its first frame is
    // shown: the GL renderer's creation and first frame allocate and free big blocks by the
    // hundred, which the fixed thresholds make fresh mappings, each zeroed page by page.
    static void ReturnBigBlocks();
};

}  // namespace app
