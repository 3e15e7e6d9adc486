#include "engine/platform/Http.h"

#include <vector>

namespace eng {

namespace {

struct Pending {
    std::shared_ptr<HttpRequest> request;
    Http::Completion completion;
};

std::vector<Pending>& Queue() {
    static std::vector<Pending> queue;
    return queue;
}

}  // namespace

// Without a transfer backend every request fails on the next poll.
std::shared_ptr<HttpRequest> Http::Get(const std::string& url, size_t, Completion completion) {
    auto request = std::make_shared<HttpRequest>();
    request->url = url;
    Queue().push_back({request, std::move(completion)});
    return request;
}

void Http::Poll() {
    std::vector<Pending> finished;
    finished.swap(Queue());
    for (Pending& p : finished) {
        p.request->result = HttpRequest::Result::ConnectionError;
        p.request->error = p.request->url.empty() ? "no address" : "no network backend";
        if (p.completion) p.completion(*p.request);
    }
}

void Http::CancelAll() { Queue().clear(); }

}  // namespace eng
