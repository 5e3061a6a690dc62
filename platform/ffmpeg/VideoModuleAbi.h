#pragma once
#include <cstddef>

#include "engine/video/VideoDecoder.h"

// The one entry point of the video module (libcrema-video.so): opens a file, or returns null and
// writes why into error. The decoder it returns is deleted by the caller; the module stays loaded.
extern "C" {
using CremaOpenVideoFn = engine::VideoDecoder* (*)(const char* path, char* error, std::size_t errorSize);
}
inline constexpr const char* kCremaOpenVideoSymbol = "CremaOpenVideo";
inline constexpr const char* kCremaVideoModuleName = "libcrema-video.so";
