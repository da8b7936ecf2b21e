// The presenters' way to the GUI thread, without a widget header. The view layer
// installs the real poster at start-up; tests install one that queues calls.
#pragma once

#include <functional>
#include <memory>

namespace zozere::gui {

using Call = std::function<void()>;

// Installs how calls reach the GUI thread and how that thread is recognised.
void installPoster(std::function<void(Call)> poster, std::function<bool()> isGuiThread);
// Removes the poster: later posts are dropped.
void removePoster();

// Safe from any thread. Calls run on the GUI thread in the order they were posted;
// a post with no poster installed is dropped.
void post(Call call);
// True on the GUI thread (and everywhere while no poster is installed).
bool isGuiThread();

// Posts for one owner; copied freely to worker threads. Calls that arrive after the
// owner's Guard has gone are dropped.
class Poster {
public:
    Poster() = default;
    void operator()(Call call) const;

private:
    friend class Guard;
    explicit Poster(std::weak_ptr<char> alive) : alive_(std::move(alive)) {}
    std::weak_ptr<char> alive_;
};

// Member of a presenter or view, made and destroyed on the GUI thread.
class Guard {
public:
    Guard() : token_(std::make_shared<char>(0)) {}
    Poster poster() const { return Poster(token_); }

private:
    std::shared_ptr<char> token_;
};

}  // namespace zozere::gui
