#include "browser.h"

#include <mutex>
#include <utility>

#include "shellopen.h"

namespace zozere::platform {

namespace {

std::mutex openerMutex;
BrowserOpener installedOpener;

// The desktop's open action takes addresses too; it is never waited for, so a
// browser that stays in the foreground cannot hold up the caller.
bool desktopOpen(const std::string& url)
{
    return shellOpen(std::filesystem::path(url)).durum == ShellOpenResult::Durum::Started;
}

}  // namespace

bool openInBrowser(const std::string& url)
{
    BrowserOpener opener;
    {
        std::lock_guard lock(openerMutex);
        opener = installedOpener;
    }
    if (opener)
        return opener(url);
    return desktopOpen(url);
}

BrowserOpener setBrowserOpener(BrowserOpener opener)
{
    std::lock_guard lock(openerMutex);
    return std::exchange(installedOpener, std::move(opener));
}

}  // namespace zozere::platform
