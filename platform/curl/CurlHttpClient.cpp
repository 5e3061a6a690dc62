#include "platform/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

// The scheme of an address we may fetch ("http" or "https"), or empty.
std::string AllowedScheme(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https" ? scheme : std::string();
}

// Log lines name the address without its query: the query may carry a player's identifier.
std::string WithoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

long Milliseconds(double seconds) {
    if (!(seconds > 0)) return 1;   // 0 would mean "no limit" to libcurl
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 24.0 * 3600 * 1000));
}

// What poll saw, as libcurl's own wait reports it: a hang-up or an error is something to read (the
// read finds out what happened), an error also something to write for a transfer that connects.
int SelectBits(const pollfd& p) {
    int bits = 0;
    if (p.revents & (POLLIN | POLLHUP | POLLERR)) bits |= CURL_CSELECT_IN;
    if ((p.revents & POLLOUT) || ((p.revents & POLLERR) && (p.events & POLLOUT))) bits |= CURL_CSELECT_OUT;
    if (p.revents & (POLLERR | POLLNVAL)) bits |= CURL_CSELECT_ERR;
    return bits;
}

void InitLibcurlOnce() {
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) throw std::runtime_error(std::string("cannot start libcurl: ") + curl_easy_strerror(code));
}

}  // namespace

struct CurlHttpClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    engine::HttpRequest request;
    Callback callback;
    std::function<void(bool)> reachCallback;   // set for a reachability check
    engine::HttpResponse response;
    bool overCap = false;
    bool done = false;                         // finished, its completion not yet run
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        if (t->response.body.size() + n > t->request.maxBytes) {
            t->overCap = true;
            return CURL_WRITEFUNC_ERROR;
        }
        t->response.body.append(data, n);
        return n;
    }
};

CurlHttpClient::CurlHttpClient(WarningFn warn, std::chrono::microseconds pollBudget, int maxCompletionsPerPoll)
    : warn_(std::move(warn)), pollBudget_(pollBudget), maxCompletions_(std::max(maxCompletionsPerPoll, 1)) {
    InitLibcurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("cannot start libcurl's multi interface");
    auto* multi = static_cast<CURLM*>(multi_);
    curl_socket_callback onSocket = &CurlHttpClient::OnSocket;
    curl_multi_timer_callback onTimer = &CurlHttpClient::OnTimer;
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, onSocket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, onTimer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
}

// libcurl's news about a socket: what to watch it for, or that it is gone. It may come from any
// libcurl call, the cleanup included; it never calls back into libcurl.
int CurlHttpClient::OnSocket(void*, int fd, int what, void* self, void*) {
    auto& watched = static_cast<CurlHttpClient*>(self)->watched_;
    const auto it = std::find_if(watched.begin(), watched.end(), [fd](const pollfd& p) { return p.fd == fd; });
    if (what == CURL_POLL_REMOVE) {
        if (it != watched.end()) watched.erase(it);
        return 0;
    }
    const short events = static_cast<short>(((what & CURL_POLL_IN) ? POLLIN : 0) | ((what & CURL_POLL_OUT) ? POLLOUT : 0));
    if (it != watched.end()) {
        it->events = events;
    } else {
        watched.push_back(pollfd{fd, events, 0});
    }
    return 0;
}

// libcurl's one timer: due in timeoutMs (0: at once), or none (-1). Served by the next poll.
int CurlHttpClient::OnTimer(void*, long timeoutMs, void* self) {
    auto& due = static_cast<CurlHttpClient*>(self)->timerDue_;
    if (timeoutMs < 0) {
        due.reset();
    } else {
        due = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    return 0;
}

CurlHttpClient::~CurlHttpClient() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& [id, t] : transfers_) {
        if (t->easy) curl_multi_remove_handle(multi, t->easy);
    }
    transfers_.clear();
    curl_multi_cleanup(multi);
}

CurlHttpClient::RequestId CurlHttpClient::Send(engine::HttpRequest request, Callback callback) {
    auto t = std::make_unique<Transfer>();
    const std::string scheme = AllowedScheme(request.url);
    t->request = std::move(request);
    t->callback = std::move(callback);
    return Start(std::move(t), scheme);
}

CurlHttpClient::RequestId CurlHttpClient::CheckReachable(std::string url, double timeoutSeconds,
                                                         std::function<void(bool)> callback) {
    auto t = std::make_unique<Transfer>();
    const std::string scheme = AllowedScheme(url);
    t->request.url = std::move(url);
    t->request.connectTimeoutSeconds = timeoutSeconds;
    t->request.totalTimeoutSeconds = timeoutSeconds;
    t->request.maxRedirects = 0;
    t->reachCallback = std::move(callback);
    return Start(std::move(t), scheme);
}

CurlHttpClient::RequestId CurlHttpClient::Start(std::unique_ptr<Transfer> t, const std::string& scheme) {
    const RequestId id = nextId_++;
    t->id = id;
    Transfer& ref = *t;
    transfers_.emplace(id, std::move(t));
    if (scheme.empty()) {
        // Reported from the next poll, like every other completion.
        ref.response.error = "only http and https addresses are fetched";
        ref.done = true;
        return id;
    }
    ref.easy = curl_easy_init();
    if (!ref.easy) {
        ref.response.error = "libcurl could not make a transfer";
        ref.done = true;
        return id;
    }
    CURL* e = ref.easy;
    const engine::HttpRequest& r = ref.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &ref);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, ref.errorText);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect keeps the scheme: no https page sends us on to plain http, nor anywhere else.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(r.maxRedirects, 0)));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(r.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(r.totalTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "CremaWorks/1.0");
    if (ref.reachCallback) {
        curl_easy_setopt(e, CURLOPT_CONNECT_ONLY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &ref);
        // An announced length past the cap fails before any byte is read.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
    }
    waiting_.push_back(id);
    return id;
}

void CurlHttpClient::Cancel(RequestId id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (it->second->easy) curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    transfers_.erase(it);
}

void CurlHttpClient::Finish(Transfer& t, int curlCode) {
    auto* multi = static_cast<CURLM*>(multi_);
    engine::HttpResponse& r = t.response;
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    if (char* url = nullptr; curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) r.finalUrl = url;
    if (t.reachCallback) {
        r.ok = code == CURLE_OK;
    } else if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "answer larger than " + std::to_string(t.request.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.error = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
    } else if (status >= 400) {
        r.httpError = true;
        r.error = "HTTP status " + std::to_string(status);
    } else {
        r.ok = true;
    }
    if (!r.ok) r.body.clear();
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    t.done = true;
}

void CurlHttpClient::Poll() {
    if (transfers_.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    StartWaiting();
    ServeSockets(start);
    auto* multi = static_cast<CURLM*>(multi_);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        if (t) Finish(*t, msg->data.result);
    }
    RunCompletions();
}

void CurlHttpClient::StartWaiting() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (int started = 0; started < MaxStartsPerPoll && !waiting_.empty();) {
        const auto it = transfers_.find(waiting_.front());
        waiting_.pop_front();
        if (it == transfers_.end()) continue;   // cancelled before it started
        Transfer& t = *it->second;
        // libcurl sets its timer to "now" for the new transfer: the serving below connects it.
        if (const CURLMcode mc = curl_multi_add_handle(multi, t.easy); mc != CURLM_OK) {
            t.response.error = curl_multi_strerror(mc);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
            t.done = true;
        }
        ++started;
    }
}

// Serves the due timer and the sockets that are ready now, one action at a time, until the budget
// is spent. poll() is level-triggered: a socket left unserved is reported again next frame.
void CurlHttpClient::ServeSockets(std::chrono::steady_clock::time_point start) {
    auto* multi = static_cast<CURLM*>(multi_);
    ready_.clear();
    if (!watched_.empty() && ::poll(watched_.data(), watched_.size(), 0) > 0) {
        for (const pollfd& p : watched_) {
            if (p.revents != 0) ready_.push_back(p);
        }
    }
    // Sockets after the last one served come first, so that a budget spent every frame still
    // reaches every socket in turn.
    const auto first = std::partition(ready_.begin(), ready_.end(), [this](const pollfd& p) { return p.fd > lastServed_; });
    std::sort(ready_.begin(), first, [](const pollfd& a, const pollfd& b) { return a.fd < b.fd; });
    std::sort(first, ready_.end(), [](const pollfd& a, const pollfd& b) { return a.fd < b.fd; });

    const auto serveTimer = [&] {
        timerDue_.reset();   // libcurl sets it again from inside the call when it wants to
        curl_multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &running_);
    };
    const auto withinBudget = [&] { return std::chrono::steady_clock::now() - start < pollBudget_; };
    // The timer always: it carries libcurl's time limits, and a long answer read in parts asks
    // for it at once after each part. Then at least one socket, so the timer cannot starve them.
    if (TimerDue(std::chrono::steady_clock::now())) serveTimer();
    bool servedSocket = false;
    for (size_t next = 0; next < ready_.size() && (!servedSocket || withinBudget());) {
        const pollfd p = ready_[next++];
        // An earlier action may have closed it: libcurl no longer wants to hear about it.
        const bool stillWatched = std::any_of(watched_.begin(), watched_.end(), [&](const pollfd& w) { return w.fd == p.fd; });
        if (!stillWatched) continue;
        curl_multi_socket_action(multi, p.fd, SelectBits(p), &running_);
        lastServed_ = p.fd;
        servedSocket = true;
        if (TimerDue(std::chrono::steady_clock::now()) && withinBudget()) serveTimer();
    }
}

void CurlHttpClient::RunCompletions() {
    // Completions run after libcurl's bookkeeping, in request order; one may send or cancel others.
    std::vector<RequestId> finished;
    for (const auto& [id, t] : transfers_) {
        if (!t->done) continue;
        finished.push_back(id);
        if (static_cast<int>(finished.size()) == maxCompletions_) break;   // the rest run next frame
    }
    for (RequestId id : finished) {
        const auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;   // cancelled by an earlier completion
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        if (t->reachCallback) {
            t->reachCallback(t->response.ok);
            continue;
        }
        if (!t->response.ok) {
            if (warn_) warn_("web request GET " + WithoutQuery(t->request.url) + " failed: " + t->response.error);
        }
        if (t->callback) t->callback(t->response);
    }
}

void CurlHttpClient::WaitForActivity(int timeoutMs) {
    if (transfers_.empty() || !waiting_.empty()) return;
    for (const auto& [id, t] : transfers_) {
        if (t->done) return;
    }
    // Up to libcurl's timer: a time limit ends a transfer even when no socket stirs.
    if (timerDue_) {
        const auto untilDue = std::chrono::ceil<std::chrono::milliseconds>(*timerDue_ - std::chrono::steady_clock::now());
        timeoutMs = static_cast<int>(std::clamp<long long>(untilDue.count(), 0, timeoutMs));
    }
    if (timeoutMs <= 0) return;
    // With no socket to watch yet this waits out the time, as libcurl's own wait does.
    ::poll(watched_.data(), watched_.size(), timeoutMs);
}

}  // namespace platform
