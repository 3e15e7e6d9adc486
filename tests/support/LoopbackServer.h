/*
 * Runs a small HTTP server on its own thread, so a test can point a client at it and then inspect
 * what arrived. Construction opens the listening socket and starts the thread, which takes one
 * connection at a time, reads and parses the request, records it, answers and closes. The handler
 * or streamer runs on that server thread, not the test's. The request list is shared under a
 * mutex, while the stop flag and the byte count are atomics.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// A one-connection-at-a-time HTTP/1.0 server on 127.0.0.1, in the test's own process, answering
// by a handler the test gives. Every request is kept, in arrival order, for the test to read.
class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string path;   // without the query
        std::string query;  // after '?', or empty
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };
    // The raw answer to send back: status line, headers and body.
    using Handler = std::function<std::string(const Request&)>;
    // An answer sent in pieces, for bodies too large to hold or sent slowly: `send` gives false
    // once the client has gone or the server stops.
    using Send = std::function<bool(const std::string&)>;
    using Streamer = std::function<void(const Request&, const Send& send)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) { Open(); }
    explicit LoopbackServer(Streamer streamer) : streamer_(std::move(streamer)) { Open(); }
    // The join comes before the close so the loop never polls a closed descriptor. It waits for a
    // connection still being served to finish.
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        close(listen_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return Base() + path; }
    // Returns a copy made under the lock, so the test can walk it while the server thread keeps
    // adding.
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    // Bytes of answers that reached the socket.
    size_t bytesSent() const { return bytesSent_; }

    // An answer with a length; `extraHeaders` are whole lines, each ending in "\r\n".
    static std::string Answer(const std::string& status, const std::string& body, const std::string& extraHeaders = "") {
        // Answer("200 OK", "hi") gives "HTTP/1.0 200 OK", "Content-Length: 2", an empty line, then
        // "hi".
        return "HTTP/1.0 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders +
               "\r\n" + body;
    }

private:
    void Open() {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname reads back which one. If any step
        // fails, port() gives 0.
        addr.sin_port = 0;
        bool ok = bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(listen_, 16) == 0;
        socklen_t len = sizeof addr;
        ok = ok && getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
        port_ = ok ? ntohs(addr.sin_port) : 0;
        // Already listening here, so a client may connect as soon as the constructor returns.
        thread_ = std::thread([this] { Run(); });
    }

    void Run() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // The 20 ms timeout bounds how long an idle server takes to notice stop_.
            if (poll(&p, 1, 20) <= 0) continue;
            int c = accept(listen_, nullptr, nullptr);
            if (c < 0) continue;
            Serve(c);
            close(c);
        }
    }

    void Serve(int c) {
        // Two seconds for each recv or send, not for the whole request, so a silent client cannot
        // hold the thread for good.
        timeval tv{2, 0};
        setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        std::string data;
        char buf[4096];
        size_t end = std::string::npos;
        // Searches all the data each time, as the empty line may be split between two reads. A
        // head that reaches 64 KiB without one is dropped, unrecorded and unanswered.
        while ((end = data.find("\r\n\r\n")) == std::string::npos && data.size() < 65536) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            data.append(buf, static_cast<size_t>(n));
        }
        if (end == std::string::npos) return;
        Request r = Parse(data.substr(0, end));
        // The last read may already hold part of the body: with a length of 5 and "hel" here, two
        // more bytes are awaited.
        std::string body = data.substr(end + 4);
        const auto length = r.headers.find("content-length");
        const size_t want = length == r.headers.end() ? 0 : std::strtoul(length->second.c_str(), nullptr, 10);
        while (body.size() < want) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            // A body cut short is still recorded and answered with what came.
            if (n <= 0) break;
            body.append(buf, static_cast<size_t>(n));
        }
        r.body = std::move(body);
        {
            // Recorded before answering, so a client that has its answer finds its request listed.
            // The lock ends here, leaving Requests() free during a slow answer.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(r);
        }
        if (streamer_)
            streamer_(r, [this, c](const std::string& piece) { return !stop_ && SendAll(c, piece); });
        else
            SendAll(c, handler_(r));
    }

    static Request Parse(const std::string& head) {
        Request r;
        const size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const size_t sp1 = first.find(' ');
        const size_t sp2 = first.find(' ', sp1 + 1);
        r.method = first.substr(0, sp1);
        std::string target = first.substr(sp1 + 1, sp2 - sp1 - 1);
        // "/a?x=1" becomes path "/a" and query "x=1".
        if (const size_t q = target.find('?'); q != std::string::npos) {
            r.query = target.substr(q + 1);
            target.resize(q);
        }
        r.path = target;
        size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (at < head.size()) {
            size_t next = head.find("\r\n", at);
            // The last header has no line end, since the head was cut before the empty line.
            if (next == std::string::npos) next = head.size();
            const std::string line = head.substr(at, next - at);
            if (const size_t colon = line.find(':'); colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                size_t v = colon + 1;
                while (v < line.size() && line[v] == ' ') ++v;
                // A repeated header keeps its last value.
                r.headers[name] = line.substr(v);
            }
            at = next + 2;
        }
        return r;
    }

    bool SendAll(int c, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error return instead of a SIGPIPE that would end the test
            // process.
            ssize_t n = send(c, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;  // the client gave up, as it should past its cap
            sent += static_cast<size_t>(n);
            bytesSent_ += static_cast<size_t>(n);
        }
        return true;
    }

    Handler handler_;
    Streamer streamer_;
    std::atomic<size_t> bytesSent_{0};
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Request> requests_;
};

}  // namespace testing_support
