/*
 * Opens a document with the desktop's default action unless a replacement opener is installed. The
 * installed opener is copied under a mutex and called after the lock is released, so
 * setShellOpener may run at any time. On Windows ShellExecuteW does the work. Elsewhere xdg-open
 * is spawned through PATH and reaped by a detached thread.
 */
#include "shellopen.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace zozere::platform {

namespace {

std::mutex openerMutex;
ShellOpener installedOpener;

ShellOpenResult desktopOpen(const std::filesystem::path& file)
{
#ifdef _WIN32
    auto rc = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", file.wstring().c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW signals success with a value above 32; lower values are error codes, which are
    // reported as a number.
    if (rc > 32)
        return {};
    return {ShellOpenResult::Durum::Failed, "ShellExecute error " + std::to_string(rc)};
#else
    std::string program = "xdg-open";
    std::string arg = file.string();
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp searches PATH, and ENOENT means no xdg-open was found, reported as Unavailable
    // rather than Failed.
    if (rc == ENOENT)
        return {ShellOpenResult::Durum::Unavailable, {}};
    if (rc != 0)
        return {ShellOpenResult::Durum::Failed, std::strerror(rc)};
    // Not waited for by the caller; a detached reaper keeps it from lingering as a zombie.
    std::thread([pid] {
        int status = 0;
        // waitpid is retried when a signal interrupts it.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
#endif
}

}  // namespace

ShellOpenResult shellOpen(const std::filesystem::path& file)
{
    ShellOpener opener;
    {
        std::lock_guard lock(openerMutex);
        opener = installedOpener;
    }
    if (opener)
        return opener(file);
    return desktopOpen(file);
}

ShellOpener setShellOpener(ShellOpener opener)
{
    std::lock_guard lock(openerMutex);
    return std::exchange(installedOpener, std::move(opener));
}

}  // namespace zozere::platform
