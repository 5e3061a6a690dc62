#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace platform {

// Turns the SVG art of the assets folder into pixels at the size it is drawn, through SDL_image.
// Sources are read once; a picture that is missing or broken is reported once.
class SvgRasteriser {
public:
    explicit SvgRasteriser(std::string assetDir) : assetDir_(std::move(assetDir)) {}

    // <assetDir>/<name>.svg rasterised to exactly w x h pixels, stretched; the caller frees it.
    // Null, with one warning per picture, when it is missing or cannot be read.
    SDL_Surface* Rasterise(std::string_view name, int w, int h);
    // Logs a problem with a picture, once per picture.
    void Report(std::string_view name, const std::string& problem);
    std::string Path(std::string_view name) const;
    std::uint64_t Rasterised() const { return rasterised_; }

    // The document with its root <svg> sized to w x h and stretched like a UI image: SDL_image keeps
    // the aspect ratio and sizes by the width/height attributes, so the root gets our size and
    // preserveAspectRatio="none" over the original viewBox (made from width/height when missing).
    static std::string SizedSvg(const std::string& source, int w, int h);

private:
    const std::optional<std::string>& Source(std::string_view name);

    std::string assetDir_;
    std::map<std::string, std::optional<std::string>, std::less<>> sources_;
    std::set<std::string, std::less<>> reported_;
    std::uint64_t rasterised_ = 0;
};

}  // namespace platform
