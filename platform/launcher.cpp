/*
 * Starts an external program without waiting for it, or hands the request to a launcher installed
 * for tests. startDetached copies the installed launcher under a mutex and calls it outside the
 * lock. With none installed it uses spawn, which double-forks and learns through a pipe whether
 * exec succeeded.
 */
#include "launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace zozere::platform {
namespace {

std::mutex& launcherMutex()
{
    static std::mutex m;
    return m;
}

Launcher& launcher()
{
    static Launcher l;
    return l;
}

// Double fork: the program runs as a grandchild in its own session, so no
// zombie is left and nothing waits for it. A close-on-exec pipe reports a
// failed exec.
void spawn(const std::string& program, const std::vector<std::string>& args)
{
    // Only absolute, executable paths are accepted, and both checks run before forking, so these
    // errors carry a clear message.
    if (program.empty() || program[0] != '/')
        throw LaunchError("not an absolute path: " + program);
    if (::access(program.c_str(), X_OK) != 0)
        throw LaunchError("not executable: " + program + ": " + std::strerror(errno));

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int fds[2];
    // Close-on-exec means a successful exec closes the write end in the grandchild, so the
    // parent's read sees end-of-file; a failure writes errno into the pipe instead.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw LaunchError(std::string("pipe: ") + std::strerror(errno));
    pid_t child = ::fork();
    if (child < 0) {
        int e = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        throw LaunchError(std::string("fork: ") + std::strerror(e));
    }
    if (child == 0) {
        ::close(fds[0]);
        pid_t grandchild = ::fork();
        if (grandchild < 0) {
            int e = errno;
            [[maybe_unused]] ssize_t n = ::write(fds[1], &e, sizeof e);
            ::_exit(1);
        }
        if (grandchild > 0)
            ::_exit(0);
        ::setsid();
        ::signal(SIGPIPE, SIG_DFL);
        int devnull = ::open("/dev/null", O_RDONLY);
        if (devnull >= 0) {
            ::dup2(devnull, STDIN_FILENO);
            ::close(devnull);
        }
        ::execv(program.c_str(), argv.data());
        int e = errno;
        [[maybe_unused]] ssize_t n = ::write(fds[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    // Reaping the intermediate child, which exits at once, is the only wait. The parent's own
    // write end is already closed, which the read below needs in order to see end-of-file.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int e = 0;
    ssize_t n;
    do {
        // Blocks until the grandchild has either exec'd or written its errno; any bytes read mean
        // failure.
        n = ::read(fds[0], &e, sizeof e);
    } while (n < 0 && errno == EINTR);
    ::close(fds[0]);
    if (n > 0)
        throw LaunchError("cannot start " + program + ": " + std::strerror(e));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw LaunchError("cannot start " + program);
}

}  // namespace

void startDetached(const std::string& program, const std::vector<std::string>& args)
{
    Launcher l;
    {
        std::lock_guard lock(launcherMutex());
        // The launcher is copied under the lock and run outside it, so a slow launcher does not
        // hold the mutex and a launcher may itself call setLauncher.
        l = launcher();
    }
    if (l)
        l(program, args);
    else
        spawn(program, args);
}

Launcher setLauncher(Launcher l)
{
    std::lock_guard lock(launcherMutex());
    Launcher old = std::move(launcher());
    launcher() = std::move(l);
    return old;
}

}  // namespace zozere::platform
