// A fake view whose please-wait dialog shows until hidden, like the modal one;
// `onWait` runs as it shows (a test presses Cancel there).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bos_view.h"
#include "presenter/iview.h"

namespace zozere::test {

class BekleyenView : public BosView<> {
public:
    void showWait(const std::string& m, std::function<void()> cancel) override
    {
        mesajlar.push_back(m);
        if (onWait)
            onWait(cancel);
        std::unique_lock kilit(m_);
        if (!cv_.wait_for(kilit, std::chrono::seconds(30), [&] { return gizli_; }))
            throw std::runtime_error("the please-wait dialog never closed");
        gizli_ = false;
    }
    void hideWait() override
    {
        std::lock_guard kilit(m_);
        gizli_ = true;
        ++gizlemeler;
        cv_.notify_all();
    }

    std::vector<std::string> mesajlar;
    std::atomic<int> gizlemeler{0};
    std::function<void(const std::function<void()>&)> onWait;

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool gizli_ = false;
};

}  // namespace zozere::test
