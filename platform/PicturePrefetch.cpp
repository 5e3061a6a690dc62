/*
 * Rasterises a list of pictures on a worker thread that the constructor starts. The worker and the
 * owner share pictures_ without a lock: once the thread runs, the owner leaves the list alone
 * until Take or the destructor has joined it.
 */
#include "platform/PicturePrefetch.h"

#include <SDL2/SDL.h>

#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace platform {

PicturePrefetch::PicturePrefetch(std::string assetDir, const std::vector<SvgRasteriser::Request>& wanted,
                                 unsigned threads) {
    std::set<std::tuple<std::string_view, int, int>> seen;
    for (const auto& request : wanted) {
        // The set only views the names, while pictures_ copies them, because the worker may still
        // run when wanted is gone.
        if (seen.emplace(request.name, request.w, request.h).second) {
            pictures_.push_back(Picture{std::string(request.name), request.w, request.h, nullptr});
        }
    }
    // Started last, since the worker reads pictures_ at once and the list must be complete.
    worker_ = std::jthread([this, dir = std::move(assetDir), threads]() mutable { Run(std::move(dir), threads); });
}

PicturePrefetch::~PicturePrefetch() {
    if (worker_.joinable()) worker_.join();
    for (Picture& picture : pictures_) SDL_FreeSurface(picture.surface);
}

void PicturePrefetch::Run(std::string assetDir, unsigned threads) {
    // Each file is read once, however many sizes are wanted, and a failed read is remembered too.
    // The jobs point into these strings: a map does not move its elements as it grows, but it must
    // live until RunJobs returns.
    std::map<std::string, std::optional<std::string>, std::less<>> sources;
    std::vector<SvgRasteriser::Job> jobs(pictures_.size());
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        auto it = sources.find(pictures_[i].name);
        if (it == sources.end()) {
            it = sources.emplace(pictures_[i].name, SvgRasteriser::ReadFile(assetDir + "/" + pictures_[i].name + ".svg")).first;
        }
        jobs[i].source = it->second ? &*it->second : nullptr;
        jobs[i].w = pictures_[i].w;
        jobs[i].h = pictures_[i].h;
    }
    SvgRasteriser::RunJobs(jobs, threads);
    for (std::size_t i = 0; i < pictures_.size(); ++i) pictures_[i].surface = jobs[i].surface;
}

std::vector<PicturePrefetch::Picture> PicturePrefetch::Take() {
    // Blocks until every picture is done. A second Take has nothing to join and returns an empty
    // list.
    if (worker_.joinable()) worker_.join();
    std::vector<Picture> taken;
    for (Picture& picture : pictures_) {
        // Failed pictures are left out, so the cache hears nothing of them and its Get tries them
        // afresh.
        if (picture.surface) taken.push_back(std::move(picture));
    }
    // The surfaces now belong to the caller; clearing the list keeps the destructor from freeing
    // them again.
    pictures_.clear();
    return taken;
}

}  // namespace platform
