#pragma once
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A real HTTP server on 127.0.0.1 at a free port, run on its own thread for one test. Routes are
// set on server() before Start. It keeps the target ("PATH?QUERY") of every request it received.
class LoopbackServer {
public:
    LoopbackServer() {
        // One request a connection: a kept-alive idle connection would hold one of the server's
        // few threads for seconds while other clients wait.
        server_.set_keep_alive_max_count(1);
        server_.set_socket_options([this](socket_t sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            listenSocket_ = sock;
        });
        // Kept before the route runs: the logger would run after the answer went out, when the
        // client may already be looking.
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex_);
            targets_.push_back(req.target);
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
    ~LoopbackServer() { Stop(); }

    httplib::Server& server() { return server_; }

    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The library listens with a backlog of 5: many clients connecting at once would wait for
        // SYN retries. A second listen() only raises the backlog.
        ::listen(listenSocket_, 256);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    void Stop() {
        if (!thread_.joinable()) return;
        // stop() only works once the accept loop runs; the socket listens already, so this is short.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        server_.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string Url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(port_) + target; }
    std::vector<std::string> Targets() {
        std::lock_guard lock(mutex_);
        return targets_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    socket_t listenSocket_ = -1;
    std::mutex mutex_;
    std::vector<std::string> targets_;
};
