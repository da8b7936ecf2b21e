// The shell's open action for a document (the manuals); replaceable for tests.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace zozere::platform {

struct ShellOpenResult {
    enum class Durum {
        Started,      // handed to the opener, not waited for
        Unavailable,  // the platform has no open action
        Failed,       // the open action refused; `error` says why
    };
    Durum durum = Durum::Started;
    std::string error;
};

using ShellOpener = std::function<ShellOpenResult(const std::filesystem::path& file)>;

// Opens `file` with the desktop's default action (the Windows shell, else
// xdg-open) without waiting for it.
ShellOpenResult shellOpen(const std::filesystem::path& file);

// Replaces the opener; an empty function restores the desktop's. Returns the previous one.
ShellOpener setShellOpener(ShellOpener opener);

}  // namespace zozere::platform
