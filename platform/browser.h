// Opens a web address in the desktop's browser; replaceable for tests.
#pragma once

#include <functional>
#include <string>

namespace zozere::platform {

using BrowserOpener = std::function<bool(const std::string& url)>;

// Hands `url` to the desktop (xdg-open, or the opener installed below).
// Returns false when it could not be started.
bool openInBrowser(const std::string& url);

// Replaces the opener; an empty function restores the desktop's. Returns the previous one.
BrowserOpener setBrowserOpener(BrowserOpener opener);

}  // namespace zozere::platform
