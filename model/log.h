// Debug log: one process-wide sink, off unless the program started with -d.
#pragma once

#include <string>
#include <string_view>

namespace zozere {

enum class LogLevel { Debug = 10, Info = 20, Warning = 30, Error = 40, Critical = 50 };

// Opens (truncates) the log file, mode 0600, never through a symlink; records
// below `level` are dropped. A file that cannot be opened so is named on
// standard error and the program runs without a log (false).
bool logOpen(const std::string& path, LogLevel level);
void logClose();
bool logEnabled(LogLevel level);
void logWrite(LogLevel level, std::string_view message);

inline void logDebug(std::string_view m) { logWrite(LogLevel::Debug, m); }
inline void logInfo(std::string_view m) { logWrite(LogLevel::Info, m); }
inline void logWarning(std::string_view m) { logWrite(LogLevel::Warning, m); }
inline void logError(std::string_view m) { logWrite(LogLevel::Error, m); }
inline void logCritical(std::string_view m) { logWrite(LogLevel::Critical, m); }

// Name of the calling thread in log records ("MainThread" for the first thread).
void setThreadName(std::string name);
const std::string& threadName();

// "DEBUG", "INFO", ... in any case; anything else is Debug.
LogLevel parseLogLevel(std::string_view text);

}  // namespace zozere
