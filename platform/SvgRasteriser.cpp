/*
 * Reads an SVG file, rewrites its root tag to the wanted pixel size and has SDL_image rasterise
 * the result. Rasterise runs the whole path: Source supplies the text from a map filled on first
 * use, SizedSvg edits a copy of it, and Report logs a failure unless that name was logged before.
 * Pixels are not kept here, so repeated calls for one picture rasterise it again, each into a new
 * surface.
 */
#include "platform/SvgRasteriser.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/services/Log.h"

namespace platform {

std::string SvgRasteriser::SizedSvg(const std::string& source, int w, int h) {
    std::size_t open = source.find("<svg");
    // Skips tags whose name merely starts with "<svg": the character after those four has to be a
    // space or '>'.
    while (open != std::string::npos && open + 4 < source.size() &&
           !std::isspace(static_cast<unsigned char>(source[open + 4])) && source[open + 4] != '>') {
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
        // pos stays on the '>' or '/', so the tail copied at the end still closes the tag. These
        // characters inside a quoted value do not stop the loop, because the value is consumed up
        // to its closing quote.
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
            // An unterminated quote leaves no reliable end of the tag, so the document goes back
            // unedited.
            if (end == std::string::npos) return source;
            value = source.substr(pos + 1, end - pos - 1);
            pos = end + 1;
        }
        // The old size is held back from kept, since writing it next to the new one would repeat
        // an attribute, which XML forbids.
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
    // atof stops at a unit, so width="24px" height="16" gives viewBox="0 0 24.000000 16.000000".
    // Without a viewBox the drawing would not scale to the new size.
    if (!hasViewBox && !width.empty() && !height.empty()) {
        out += " viewBox=\"0 0 " + std::to_string(std::atof(width.c_str())) + " " +
               std::to_string(std::atof(height.c_str())) + "\"";
    }
    out += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" preserveAspectRatio=\"none\"";
    out += source.substr(pos);
    return out;
}

std::string SvgRasteriser::Path(std::string_view name) const {
    return assetDir_ + "/" + std::string(name) + ".svg";
}

const std::optional<std::string>& SvgRasteriser::Source(std::string_view name) {
    auto it = sources_.find(name);
    if (it != sources_.end()) return it->second;
    std::optional<std::string> text;
    std::ifstream in(Path(name), std::ios::binary);
    if (in) {
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    // A file that could not be opened is stored too, as an empty optional, so the disk is not
    // asked again. Map nodes do not move, so the returned reference survives later insertions.
    return sources_.emplace(std::string(name), std::move(text)).first->second;
}

void SvgRasteriser::Report(std::string_view name, const std::string& problem) {
    if (reported_.insert(std::string(name)).second) engine::Log::Warning(problem);
}

SDL_Surface* SvgRasteriser::Rasterise(std::string_view name, int w, int h) {
    const auto& source = Source(name);
    if (!source) {
        Report(name, "Picture not found: " + Path(name));
        return nullptr;
    }
    // SDL_RWFromConstMem reads from this buffer without copying it, so sized must outlive rw.
    std::string sized = SizedSvg(*source, w, h);
    SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    // Counts failed attempts as well, but not missing files, which returned above.
    ++rasterised_;
    if (!surface) Report(name, "Picture could not be read: " + Path(name) + ": " + IMG_GetError());
    return surface;
}

}  // namespace platform
