// A local stand-in for the maker's servers: the ad revenue endpoint, the cross-promotion server
// (advert, impression, click, videos) and an IP-geolocation service, all on one loopback port.
// It prints every request it receives, one line each: METHOD PATH?QUERY, as received but for the
// advertising id (idfa=), of which only the first four characters show.
//
//   services_server [--host 127.0.0.1] [--port N] [--ready-file FILE] [--videos DIR]
//                   [--country CC] [--ip ADDRESS] [--no-ad] [--allow-origin ORIGIN]... [--video NAME]
//
// --allow-origin lets a page of that origin (http://HOST:PORT, e.g. the browser build served on
// another loopback port) read the answers: they carry Access-Control-Allow-Origin for it alone,
// and its preflights are answered. Without it no answer allows any other origin.
//
// --video names the clip the advert offers from --videos (crema_promo.mp4; the browser build
// plays crema_promo.webm).
//
// --port 0 (the default) takes a free port. Once it listens, the server's address
// (http://HOST:PORT) is printed on stderr and, with --ready-file, written to FILE (renamed into
// place, so a reader never sees half of it). SIGINT or SIGTERM stop it.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct Settings {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string readyFile;
    std::string videos;
    std::string country = "DE";
    std::string ip = "203.0.113.7";
    bool offerAd = true;
    std::string video = "crema_promo.mp4";
    std::vector<std::string> origins;   // pages allowed to read the answers
};

int Usage(const std::string& why) {
    std::fprintf(stderr, "services_server: %s\nusage: services_server [--host H] [--port N] [--ready-file FILE] "
                         "[--videos DIR] [--country CC] [--ip ADDRESS] [--no-ad] [--allow-origin ORIGIN]... [--video NAME]\n", why.c_str());
    return 2;
}

bool WriteReadyFile(const std::string& path, const std::string& url) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << url << "\n";
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

// An origin as a browser sends it: http or https, a host, maybe a port; no path, no user.
bool IsOrigin(const std::string& origin) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (origin.compare(0, scheme.size(), scheme) != 0) continue;
        const std::string rest = origin.substr(scheme.size());
        return !rest.empty() && std::all_of(rest.begin(), rest.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        });
    }
    return false;
}

// Answers that the allowed pages may read, and their preflights. A request from any other origin
// gets its answer without the header, which the browser then keeps from the page.
void AllowOrigins(httplib::Server& server, const std::vector<std::string>& origins) {
    if (origins.empty()) return;
    const auto allowed = [origins](const httplib::Request& req) {
        const std::string origin = req.get_header_value("Origin");
        return std::find(origins.begin(), origins.end(), origin) != origins.end();
    };
    server.set_post_routing_handler([allowed](const httplib::Request& req, httplib::Response& res) {
        res.set_header("Vary", "Origin");
        if (allowed(req)) res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
    });
    server.Options(R"(.*)", [allowed](const httplib::Request& req, httplib::Response& res) {
        if (!allowed(req)) {
            res.status = 403;
            return;
        }
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET, HEAD");
        if (req.has_header("Access-Control-Request-Headers")) {
            res.set_header("Access-Control-Allow-Headers", req.get_header_value("Access-Control-Request-Headers"));
        }
        res.set_header("Access-Control-Max-Age", "600");
    });
}

// The percent-encoded form the advert's click query carries its store link in.
std::string Encode(const std::string& value) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

// The request lines share a terminal with the game (tools/run.sh --services), and the game never
// shows the player's id whole either.
std::string MaskIds(std::string target) {
    static constexpr std::string_view Name = "idfa=";
    for (size_t at = target.find('?'); at != std::string::npos && at < target.size(); at = target.find('&', at)) {
        ++at;
        if (target.compare(at, Name.size(), Name) != 0) continue;
        const size_t value = at + Name.size();
        const size_t end = std::min(target.find('&', value), target.size());
        if (end - value > 4) target.replace(value + 4, end - value - 4, "...");
        at = value;
    }
    return target;
}

void Routes(httplib::Server& server, const Settings& s) {
    static std::mutex printing;
    server.set_logger([](const httplib::Request& req, const httplib::Response&) {
        std::lock_guard lock(printing);
        std::cout << req.method << " " << MaskIds(req.target) << std::endl;
    });
    auto text = [](const char* body) {
        return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/plain"); };
    };
    // The address itself: a page's reachability check asks it (HEAD /), and a 404 would be an
    // error on the page's console.
    server.Get("/", text("ok"));
    server.Get("/rt-revenue-api/", text("ok"));
    server.Get("/json", [s](const httplib::Request&, httplib::Response& res) {
        const nlohmann::json geo = {{"status", "success"}, {"countryCode", s.country}, {"query", s.ip}};
        res.set_content(geo.dump(), "application/json");
    });
    server.Get(R"(/ad/([^/]+))", [s](const httplib::Request& req, httplib::Response& res) {
        const std::string package = req.matches[1];
        nlohmann::json ad = {{"success", s.offerAd}};
        if (s.offerAd) {
            ad["impUrl"] = "?campaignId=42";
            ad["clickUrl"] = "?to=" + Encode("market://details?id=" + package);
            ad["data"] = {{"videoUrl", "/videos/" + s.video}, {"adTitle", "Tea Tycoon"}, {"adButton", "PLAY"}};
        }
        res.set_content(ad.dump(), "application/json");
    });
    server.Get(R"(/cpm/([^/]+))", text("ok"));
    server.Get(R"(/cpc/([^/]+))", text("ok"));
    AllowOrigins(server, s.origins);
    if (!s.videos.empty() && !server.set_mount_point("/videos", s.videos)) {
        std::fprintf(stderr, "services_server: no video folder %s; videos answer 404\n", s.videos.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--no-ad") {
            s.offerAd = false;
        } else if (arg == "--port" && value(v)) {
            char* end = nullptr;
            const long port = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || port < 0 || port > 65535) return Usage("bad port " + v);
            s.port = static_cast<int>(port);
        } else if (arg == "--host" && value(v)) {
            s.host = v;
        } else if (arg == "--ready-file" && value(v)) {
            s.readyFile = v;
        } else if (arg == "--videos" && value(v)) {
            s.videos = v;
        } else if (arg == "--country" && value(v)) {
            s.country = v;
        } else if (arg == "--ip" && value(v)) {
            s.ip = v;
        } else if (arg == "--allow-origin" && value(v)) {
            if (!IsOrigin(v)) return Usage("bad origin " + v + " (http://HOST:PORT)");
            s.origins.push_back(v);
        } else if (arg == "--video" && value(v)) {
            // A plain file name: it is joined to the advert's path.
            if (v.empty() || v.find_first_of("/\\?#%&") != std::string::npos || v[0] == '.') return Usage("bad video name " + v);
            s.video = v;
        } else {
            return Usage("bad argument " + arg);
        }
    }

    // The signals go to one waiting thread, which stops the server in an orderly way.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    server.set_keep_alive_max_count(1);
    Routes(server, s);
    // The library listens with a backlog of 5; a burst of clients (a benchmark's 50 requests) would
    // wait for SYN retries. The socket is kept so the backlog can be raised once it listens.
    socket_t listening = INVALID_SOCKET;
    server.set_socket_options([&](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        listening = sock;
    });
    const int port = s.port == 0 ? server.bind_to_any_port(s.host) : (server.bind_to_port(s.host, s.port) ? s.port : -1);
    if (port <= 0) {
        std::fprintf(stderr, "services_server: cannot listen on %s:%d\n", s.host.c_str(), s.port);
        return 1;
    }
    if (listening != INVALID_SOCKET) ::listen(listening, 128);
    const std::string url = "http://" + s.host + ":" + std::to_string(port);
    std::fprintf(stderr, "services_server: listening on %s\n", url.c_str());
    if (!s.readyFile.empty() && !WriteReadyFile(s.readyFile, url)) {
        std::fprintf(stderr, "services_server: cannot write %s\n", s.readyFile.c_str());
        return 1;
    }
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        while (!server.is_running()) std::this_thread::yield();
        server.stop();
    });
    stopper.detach();
    server.listen_after_bind();
    return 0;
}
