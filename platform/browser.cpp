#include "browser.h"

#include <mutex>
#include <utility>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zozere::platform {

namespace {

std::mutex openerMutex;
BrowserOpener installedOpener;

bool desktopOpen(const std::string& url)
{
#ifdef _WIN32
    (void)url;
    return false;
#else
    // xdg-open returns at once after handing the address on; it is waited for
    // so that no zombie is left behind.
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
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
