// The manuals: found in the language's doc folder and handed to the shell.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "translation.h"

namespace zozere {

// File names are message ids, so a catalogue may name another file per language.
inline constexpr const char* KULLANICI_KLAVUZU = N_("user_manual.chm");
inline constexpr const char* KURULUM_KLAVUZU = N_("setup_manual.chm");

enum class Klavuz {
    Kullanici,  // operator and report programs
    Kurulum,    // administration program
};

// Shows a message in the program's error dialog.
using HataGosterici = std::function<void(const std::string& mesaj)>;

// The manual's path in the current language's doc folder.
std::filesystem::path klavuzYolu(Klavuz klavuz);

// Opens the manual without waiting; a missing file or a refusing shell is
// reported through `hataGoster`. Where the platform has no open action nothing happens.
void klavuzGoster(Klavuz klavuz, const HataGosterici& hataGoster);

}  // namespace zozere
