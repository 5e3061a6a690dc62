#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace platform {

// Turns the SVG art of the assets folder into pixels at the size it is drawn, through SDL_image.
// Sources are read once; a picture that is missing or broken is reported once.
class SvgRasteriser {
public:
    // The name is only looked at during the call that takes the request.
    struct Request {
        std::string_view name;
        int w = 0, h = 0;
    };

    // One picture for RunJobs: the surface (the caller frees it) or the error is filled in.
    struct Job {
        const std::string* source = nullptr;   // null: skipped
        int w = 0, h = 0;
        SDL_Surface* surface = nullptr;
        std::string error;
    };

    explicit SvgRasteriser(std::string assetDir) : assetDir_(std::move(assetDir)) {}

    // <assetDir>/<name>.svg rasterised to exactly w x h pixels, stretched; the caller frees it.
    // Null, with one warning per picture, when it is missing or cannot be read.
    SDL_Surface* Rasterise(std::string_view name, int w, int h);
    // The same for many pictures at once, on up to `threads` worker threads: a new screen's art
    // is ready in the time of its largest picture. Sources are read and problems reported on the
    // calling thread, in request order; the result holds one surface (or null) per request.
    std::vector<SDL_Surface*> RasteriseAll(const std::vector<Request>& requests, unsigned threads);
    // Logs a problem with a picture, once per picture.
    void Report(std::string_view name, const std::string& problem);
    std::string Path(std::string_view name) const;
    std::uint64_t Rasterised() const { return rasterised_; }

    // The document with its root <svg> sized to w x h and stretched like a UI image: SDL_image keeps
    // the aspect ratio and sizes by the width/height attributes, so the root gets our size and
    // preserveAspectRatio="none" over the original viewBox (made from width/height when missing).
    static std::string SizedSvg(const std::string& source, int w, int h);
    // Rasterises the jobs on up to `threads` threads (the calling one among them), largest first.
    // Touches nothing shared, so it may run off the main thread; it logs nothing.
    static void RunJobs(std::vector<Job>& jobs, unsigned threads);
    // The text of a file; empty when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& path);

private:
    const std::optional<std::string>& Source(std::string_view name);
    static SDL_Surface* RasteriseSource(const std::string& source, int w, int h, std::string& error);

    std::string assetDir_;
    std::map<std::string, std::optional<std::string>, std::less<>> sources_;
    std::set<std::string, std::less<>> reported_;
    std::uint64_t rasterised_ = 0;
};

}  // namespace platform
