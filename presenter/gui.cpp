#include "presenter/gui.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace zozere::gui {
namespace {

std::shared_mutex mutex;
std::function<void(Call)> installedPoster;
std::function<bool()> installedIsGui;
// Read before the lock: once the poster is being removed new posts do not take
// the lock, so posters that keep coming cannot keep the removal waiting.
std::atomic<bool> posting{false};

}  // namespace

void installPoster(std::function<void(Call)> poster, std::function<bool()> isGui)
{
    std::unique_lock lock(mutex);
    installedPoster = std::move(poster);
    installedIsGui = std::move(isGui);
    posting = static_cast<bool>(installedPoster);
}

void removePoster()
{
    posting = false;
    std::unique_lock lock(mutex);
    installedPoster = nullptr;
    installedIsGui = nullptr;
}

void post(Call call)
{
    if (!call || !posting)
        return;
    std::shared_lock lock(mutex);
    if (installedPoster)
        installedPoster(std::move(call));
}

bool isGuiThread()
{
    std::shared_lock lock(mutex);
    return !installedIsGui || installedIsGui();
}

void Poster::operator()(Call call) const
{
    post([alive = alive_, call = std::move(call)] {
        if (!alive.expired())
            call();
    });
}

}  // namespace zozere::gui
