#pragma once
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

namespace apptest {

// A tmpfs of a few KiB mounted for one test (root only), to fill up and free again: the disk a
// player's saves live on, with its faults real.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& at, const std::string& size) : path_(at) {
        std::filesystem::create_directories(at);
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Writes a filler file until the disk is full.
    void Fill() const {
        std::FILE* f = std::fopen((path_ / "filler").c_str(), "wb");
        if (!f) return;
        const std::string block(512, 'f');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
        // A last page may still be free for a short write.
        for (int i = 0; i < 64; ++i) {
            std::FILE* more = std::fopen((path_ / ("filler" + std::to_string(i))).c_str(), "wb");
            if (!more) break;
            const bool wrote = std::fwrite(block.data(), 1, block.size(), more) == block.size() && std::fflush(more) == 0;
            std::fclose(more);
            if (!wrote) break;
        }
    }
    void Free() const {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path_, ec))
            if (e.path().filename().string().rfind("filler", 0) == 0) std::filesystem::remove(e.path(), ec);
    }
private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

}  // namespace apptest
