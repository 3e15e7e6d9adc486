#pragma once
#include <cstddef>
#include <string>

#include "engine/platform/Http.h"
#include "engine/scene/Component.h"

namespace eng {
class Text;
}

namespace korvun {

class MenuWindow;

// The codes window of the debug panel. The first time it comes up it fetches the makers' codes
// file and notes in the log whether it came and how large it is; the content is used for nothing.
class RewardCodes : public eng::Component {
public:
    // Where the codes file lies on the file server.
    static constexpr const char* kCodesPath = "files/games/codes_json.txt";
    enum class Status { idle, noAddress, waiting, received, failed };
    struct RewardCodeStruct {};

    std::string URL;  // empty when no file server is set: nothing is sent
    MenuWindow* menuWindow = nullptr;
    eng::Text* statusText = nullptr;

    // This component sits on an object that stays inactive until the first Show.
    void Show();
    void Hide();
    bool shown() const;
    Status status() const { return status_; }
    // The size of the body that came, once received.
    size_t receivedBytes() const { return receivedBytes_; }
    // The answer of the codes request.
    void Finished(const eng::HttpRequest& _request);

protected:
    void Start() override;

private:
    void ShowStatus();

    // Kept while the window comes and goes: the answer is noted even after it is closed.
    eng::HttpHandle request_;
    Status status_ = Status::idle;
    size_t receivedBytes_ = 0;
};

}  // namespace korvun
