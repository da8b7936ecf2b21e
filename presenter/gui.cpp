#include "presenter/gui.h"

#include <mutex>
#include <shared_mutex>

namespace zozere::gui {
namespace {

std::shared_mutex mutex;
std::function<void(Call)> installedPoster;
std::function<bool()> installedIsGui;

}  // namespace

void installPoster(std::function<void(Call)> poster, std::function<bool()> isGui)
{
    std::unique_lock lock(mutex);
    installedPoster = std::move(poster);
    installedIsGui = std::move(isGui);
}

void removePoster()
{
    std::unique_lock lock(mutex);
    installedPoster = nullptr;
    installedIsGui = nullptr;
}

void post(Call call)
{
    if (!call)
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
