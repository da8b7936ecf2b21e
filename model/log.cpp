/*
 * Writes timestamped records to one process-wide file. Until logOpen succeeds, and again after
 * logClose, the threshold sits above every level, so logEnabled is false and logWrite returns at
 * once. Each record is one line `date time,ms:LEVEL:thread:message`, with the thread name and the
 * message forced into valid UTF-8. The file pointer is guarded by a mutex. The threshold is
 * atomic, so the level check needs no lock.
 */
#include "log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zozere {
namespace {

std::mutex logMutex;
std::FILE* logFile = nullptr;
std::atomic<int> threshold{1000};  // above every level: nothing is logged

std::string& threadNameSlot()
{
    static std::atomic<bool> first{true};
    // Initialised once per thread. The first thread to get here takes "MainThread"; every later
    // thread starts empty and receives "Thread-N" from a shared counter, so the second and third
    // threads become Thread-1 and Thread-2. A name later set to empty is replaced by a fresh
    // number on the next call.
    thread_local std::string name = first.exchange(false) ? "MainThread" : "";
    if (name.empty()) {
        static std::atomic<int> counter{0};
        name = "Thread-" + std::to_string(++counter);
    }
    return name;
}

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
    case LogLevel::Critical: return "CRITICAL";
    }
    // Reached only for a value outside the named levels.
    return "DEBUG";
}

// Appends `s` as UTF-8: every byte that does not begin a well-formed sequence
// (overlong forms, surrogates and code points above U+10FFFF included) becomes
// U+FFFD, so a record from any outside text stays readable UTF-8.
void utf8Ekle(std::string& out, std::string_view s)
{
    static constexpr char YERINE[] = "\xEF\xBF\xBD";
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = b(i);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        std::size_t n = 0;
        unsigned char alt = 0x80, ust = 0xBF;  // range of the second byte
        // Lead bytes 0x80–0xC1 and 0xF5–0xFF leave n at 0 and are replaced. 0xE0 needs a second
        // byte of at least 0xA0 and 0xF0 one of at least 0x90, which refuses overlong forms. 0xED
        // caps the second byte at 0x9F, which refuses surrogates. 0xF4 caps it at 0x8F, which
        // keeps code points up to U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0) alt = 0xA0;
            if (c == 0xED) ust = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0) alt = 0x90;
            if (c == 0xF4) ust = 0x8F;
        }
        // Requires all n continuation bytes to lie inside s. A lone "\xC3" at the end becomes
        // U+FFFD, while "\xC3\xA7" is copied whole.
        bool iyi = n > 0 && i + n < s.size();
        if (iyi) {
            iyi = b(i + 1) >= alt && b(i + 1) <= ust;
            for (std::size_t k = 2; iyi && k <= n; ++k)
                iyi = (b(i + k) & 0xC0) == 0x80;
        }
        if (iyi) {
            out.append(s.substr(i, n + 1));
            i += n + 1;
        } else {
            out += YERINE;
            // Only the bad byte is consumed, so the following bytes are examined again. "\xE2"
            // followed by "A" gives U+FFFD and then "A".
            ++i;
        }
    }
}

}  // namespace

// The first thread to touch the log is the main thread; make sure that is main().
static const bool mainThreadNamed = (threadNameSlot(), true);

void setThreadName(std::string name) { threadNameSlot() = std::move(name); }

const std::string& threadName() { return threadNameSlot(); }

LogLevel parseLogLevel(std::string_view text)
{
    std::string up(text);
    // The cast to unsigned char keeps toupper defined for bytes above 0x7F.
    std::transform(up.begin(), up.end(), up.begin(), [](unsigned char c) { return std::toupper(c); });
    if (up == "INFO") return LogLevel::Info;
    if (up == "WARNING") return LogLevel::Warning;
    if (up == "ERROR") return LogLevel::Error;
    if (up == "CRITICAL") return LogLevel::Critical;
    return LogLevel::Debug;
}

namespace {

// The log file, emptied, private to its owner. A symlink, anything but a
// regular file and a file with a second name are refused (errno set).
std::FILE* guvenliAc(const std::string& path)
{
    // O_NOFOLLOW refuses a symlink as the last path component. O_NONBLOCK keeps a FIFO from
    // blocking the open and is cleared again below. Mode 0600 applies only to a newly created
    // file, hence the fchmod.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    int hata = 0;
    // Every check runs on the open descriptor rather than the path, so the file checked is the
    // file written.
    if (::fstat(fd, &st) != 0)
        hata = errno;
    else if (!S_ISREG(st.st_mode))
        hata = EINVAL;
    else if (st.st_nlink > 1)
        hata = EMLINK;
    else if (::fchmod(fd, 0600) != 0 || ::ftruncate(fd, 0) != 0 ||
             ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        hata = errno;
    std::FILE* f = hata ? nullptr : ::fdopen(fd, "wb");
    if (!f) {
        if (!hata)
            hata = errno;
        ::close(fd);
        // errno is saved before close() can change it, so logOpen's strerror reports the real
        // cause.
        errno = hata;
    }
    return f;
}

}  // namespace

bool logOpen(const std::string& path, LogLevel level)
{
    std::lock_guard lock(logMutex);
    if (logFile)
        std::fclose(logFile);
    logFile = guvenliAc(path);
    // A failed reopen sets the threshold back above every level, which turns logging off.
    threshold = logFile ? static_cast<int>(level) : 1000;
    if (!logFile)
        std::cerr << "Hata ayıklama kaydı açılamadı, program kayıtsız çalışıyor: " << path << ": "
                  << std::strerror(errno) << std::endl;
    return logFile != nullptr;
}

void logClose()
{
    std::lock_guard lock(logMutex);
    threshold = 1000;
    if (logFile) {
        std::fflush(logFile);
        std::fclose(logFile);
        logFile = nullptr;
    }
}

bool logEnabled(LogLevel level) { return static_cast<int>(level) >= threshold.load(std::memory_order_relaxed); }

void logWrite(LogLevel level, std::string_view message)
{
    if (!logEnabled(level))
        return;
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    // Milliseconds within the current second: 1234 ms past the epoch gives 234, printed ",234".
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    // localtime_r fills the caller's tm, so threads do not share a static buffer.
    localtime_r(&t, &tm);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d,%03d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    std::string line;
    line.reserve(message.size() + 64);
    line.append(stamp).append(":").append(levelName(level)).append(":");
    utf8Ekle(line, threadName());
    line.append(":");
    utf8Ekle(line, message);
    line.push_back('\n');
    // The line is formatted before the lock is taken; only the write and the flush are serialised,
    // so records from different threads never interleave.
    std::lock_guard lock(logMutex);
    if (logFile) {
        std::fwrite(line.data(), 1, line.size(), logFile);
        // Flushed after each record, so the records already written stay in the file if the
        // process dies.
        std::fflush(logFile);
    }
}

}  // namespace zozere
