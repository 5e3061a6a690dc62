#pragma once

namespace platform {

// The page's data folder lies in memory, mounted over IndexedDB: a save reaches the disk only
// when the folder is written out, which the page does without blocking the frames.
class WebStorage {
public:
    static void WriteOut();
};

}  // namespace platform
