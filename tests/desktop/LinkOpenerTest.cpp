#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/desktop/XdgLinkOpener.h"

namespace {

using eng::desktop::XdgLinkOpener;

struct Children {
    int running = 0;
    int zombies = 0;
};

// This process's children, from /proc: a zombie is one that has exited but was never waited for.
Children ChildrenOfThisProcess() {
    Children c;
    const pid_t self = getpid();
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;  // gone meanwhile
        // "pid (comm) state ppid ...": the name may hold spaces and brackets, so read after the last ')'.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent != self) continue;
        if (state == 'Z')
            ++c.zombies;
        else
            ++c.running;
    }
    return c;
}

TEST(LinkOpenerTest, EveryOpenedLinkIsReapedOnceItsOpenerExits) {
    ASSERT_EQ(ChildrenOfThisProcess().zombies, 0);
    // `true` takes the address and exits at once, as xdg-open does once the browser has it.
    XdgLinkOpener opener("true");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(opener.Open("https://example.org/page" + std::to_string(i)));
    // The openers exit at once; their reaping is not instantaneous. A zombie never goes away
    // by itself, so the wait ends either way.
    Children c = ChildrenOfThisProcess();
    for (int tries = 0; tries < 500 && (c.running > 0 || c.zombies > 0); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        c = ChildrenOfThisProcess();
    }
    EXPECT_EQ(c.zombies, 0);
    EXPECT_EQ(c.running, 0);
}

TEST(LinkOpenerTest, NothingIsStartedForAnUnsafeAddressOrAMissingProgram) {
    XdgLinkOpener opener("true");
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_FALSE(opener.Open("https://example.org/a b"));
    XdgLinkOpener missing("korvun-no-such-opener");
    EXPECT_FALSE(missing.Open("https://example.org/"));
    EXPECT_EQ(ChildrenOfThisProcess().zombies, 0);
    EXPECT_EQ(ChildrenOfThisProcess().running, 0);
}

}  // namespace
