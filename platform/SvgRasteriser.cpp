/*
 * Turns named SVG files into SDL surfaces of an exact pixel size by rewriting the root tag and
 * passing the text to ImageLibrary. Source keeps each file's text by name, and Rasterise draws one
 * picture on the calling thread. RasteriseAll gathers the sources first, lets RunJobs spread the
 * drawing over threads, then counts and reports. The source cache, the reported names and the
 * counter have no lock, so worker threads must stay away from them.
 */
#include "platform/SvgRasteriser.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/services/Log.h"
#include "platform/ImageLibrary.h"

namespace platform {

std::string SvgRasteriser::SizedSvg(const std::string& source, int w, int h) {
    std::size_t open = source.find("<svg");
    while (open != std::string::npos && open + 4 < source.size() &&
           !std::isspace(static_cast<unsigned char>(source[open + 4])) && source[open + 4] != '>') {
        // The name must end right after svg; a longer element name that merely starts that way is
        // passed over.
        open = source.find("<svg", open + 4);
    }
    if (open == std::string::npos) return source;
    std::size_t pos = open + 4;
    std::string kept;
    std::string width, height;
    bool hasViewBox = false;
    // Attributes: name="value" or name='value'.
    while (pos < source.size()) {
        while (pos < source.size() && std::isspace(static_cast<unsigned char>(source[pos]))) ++pos;
        if (pos >= source.size() || source[pos] == '>' || source[pos] == '/') break;
        std::size_t nameStart = pos;
        while (pos < source.size() && source[pos] != '=' && source[pos] != '>' &&
               !std::isspace(static_cast<unsigned char>(source[pos]))) {
            ++pos;
        }
        std::string name = source.substr(nameStart, pos - nameStart);
        while (pos < source.size() && std::isspace(static_cast<unsigned char>(source[pos]))) ++pos;
        std::string value;
        if (pos < source.size() && source[pos] == '=') {
            ++pos;
            while (pos < source.size() && std::isspace(static_cast<unsigned char>(source[pos]))) ++pos;
            if (pos >= source.size()) break;
            char quote = source[pos];
            if (quote != '"' && quote != '\'') break;
            std::size_t end = source.find(quote, pos + 1);
            // With no closing quote the tag's end cannot be found, so the source goes back
            // unchanged.
            if (end == std::string::npos) return source;
            value = source.substr(pos + 1, end - pos - 1);
            pos = end + 1;
        }
        if (name == "width") {
            width = value;
        } else if (name == "height") {
            height = value;
        } else if (name == "preserveAspectRatio") {
            // replaced below
        } else {
            if (name == "viewBox") hasViewBox = true;
            kept += ' ';
            kept += name;
            kept += "=\"";
            kept += value;
            kept += '"';
        }
    }
    std::string out = source.substr(0, open + 4);
    out += kept;
    // Without a viewBox the old size becomes one, or the drawing would not scale. A 24 x 12
    // picture asked for at 48 x 48 gets viewBox 0 0 24 12 and is stretched 2 times across and 4
    // times down. atof reads the leading number, so 24px counts as 24.
    if (!hasViewBox && !width.empty() && !height.empty()) {
        out += " viewBox=\"0 0 " + std::to_string(std::atof(width.c_str())) + " " +
               std::to_string(std::atof(height.c_str())) + "\"";
    }
    out += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" preserveAspectRatio=\"none\"";
    // pos stands at the character that ended the scan, so the tag's own ending and the whole body
    // follow untouched.
    out += source.substr(pos);
    return out;
}

std::string SvgRasteriser::Path(std::string_view name) const {
    return assetDir_ + "/" + std::string(name) + ".svg";
}

const std::optional<std::string>& SvgRasteriser::Source(std::string_view name) {
    auto it = sources_.find(name);
    if (it != sources_.end()) return it->second;
    // A failed read is stored too, so a missing file is tried only once.
    return sources_.emplace(std::string(name), ReadFile(Path(name))).first->second;
}

void SvgRasteriser::Report(std::string_view name, const std::string& problem) {
    // insert tells whether the name is new, which limits the log to one warning per picture,
    // whatever the later problem.
    if (reported_.insert(std::string(name)).second) engine::Log::Warning(problem);
}

SDL_Surface* SvgRasteriser::RasteriseSource(const std::string& source, int w, int h, std::string& error) {
    std::string sized = SizedSvg(source, w, h);
    // The stream reads the string in place without copying, so sized must live until the stream is
    // closed.
    SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = ImageLibrary::LoadSizedSvg(rw, w, h, error);
    SDL_RWclose(rw);
    return surface;
}

SDL_Surface* SvgRasteriser::Rasterise(std::string_view name, int w, int h) {
    const auto& source = Source(name);
    if (!source) {
        Report(name, "Picture not found: " + Path(name));
        return nullptr;
    }
    std::string error;
    SDL_Surface* surface = RasteriseSource(*source, w, h, error);
    // Counts attempts, including those that fail.
    ++rasterised_;
    if (!surface) Report(name, "Picture could not be read: " + Path(name) + ": " + error);
    return surface;
}

void SvgRasteriser::RunJobs(std::vector<Job>& jobs, unsigned threads) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (jobs[i].source) order.push_back(i);
    }
    // Largest first, so the long ones do not start last.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Widened first, as the area can overflow an int: 50000 x 50000 is 2.5 billion.
        return static_cast<long long>(jobs[a].w) * jobs[a].h > static_cast<long long>(jobs[b].w) * jobs[b].h;
    });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // Each fetch of next gives a different index, so no two threads touch the same job and the
        // jobs need no lock.
        for (std::size_t k = next++; k < order.size(); k = next++) {
            Job& job = jobs[order[k]];
            job.surface = RasteriseSource(*job.source, job.w, job.h, job.error);
        }
    };
    // The calling thread is one of the workers: 4 threads and 10 jobs start 3 more. A count of 0
    // is taken as 1, and with no jobs none are started.
    const std::size_t workers = std::min<std::size_t>(std::max(threads, 1u), order.size());
    // Declared after order, next and work, so it is destroyed, and its threads joined, before the
    // things they use.
    std::vector<std::jthread> pool;
    if (workers > 1) pool.reserve(workers - 1);
    try {
        for (std::size_t t = 1; t < workers; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones running (and this one) do the rest.
    }
    work();
}   // the pool joins here

std::optional<std::string> SvgRasteriser::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file gives an empty string, not nullopt, so it does not count as missing.
    return buffer.str();
}

std::vector<SDL_Surface*> SvgRasteriser::RasteriseAll(const std::vector<Request>& requests, unsigned threads) {
    std::vector<Job> jobs(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& source = Source(requests[i].name);
        // Points into the cache while later names are still being added, so sources_ must be a
        // container that never moves its elements.
        jobs[i].source = source ? &*source : nullptr;
        jobs[i].w = requests[i].w;
        jobs[i].h = requests[i].h;
    }
    RunJobs(jobs, threads);
    // Results keep the order of the requests, with null for a picture that failed.
    std::vector<SDL_Surface*> surfaces(requests.size(), nullptr);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const std::string_view name = requests[i].name;
        if (!jobs[i].source) {
            Report(name, "Picture not found: " + Path(name));
            continue;
        }
        ++rasterised_;
        surfaces[i] = jobs[i].surface;
        if (!surfaces[i]) Report(name, "Picture could not be read: " + Path(name) + ": " + jobs[i].error);
    }
    return surfaces;
}

}  // namespace platform
