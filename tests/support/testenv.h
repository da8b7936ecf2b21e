// Test helpers: temporary folders and the language of a test.
#pragma once

#include <filesystem>
#include <string>

#include "zozereexception.h"

namespace zozere::test {

// A fresh folder below the system temporary folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The program started with -d (and -l en) for the life of the object: the debug
// log and the SQL trace go to a file of their own; the end starts it without -d.
class DebugLog {
public:
    DebugLog();
    ~DebugLog();
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;
    std::filesystem::path path() const { return dir_ / "program.log"; }
    std::string text() const;

private:
    TempDir dir_;
};

// Installs "tr" (with the built catalogue) or "en" as the current language.
void useLanguage(const std::string& code);

// Points ZOZERE_DIR at `dir` and copies the built catalogue into its locale folder.
void useInstallationRoot(const std::filesystem::path& dir);

// Writes bytes to a file, creating its folder.
void writeFile(const std::filesystem::path& file, const std::string& bytes);
std::string readFile(const std::filesystem::path& file);

// Class name of the ZozereException that `f` throws, or "none".
template <typename F>
std::string thrown(F f)
{
    try {
        f();
    } catch (const ZozereException& e) {
        return e.className();
    }
    return "none";
}

}  // namespace zozere::test
