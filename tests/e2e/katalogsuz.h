// The check every program shares: started in Turkish without the installation's
// catalogue, it says it cannot start (on standard error and in an error box),
// shows no window and ends with status 1.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace zozere::e2e {

inline void katalogsuzBaslamaz(const std::filesystem::path& program, const std::filesystem::path& root,
                               std::map<std::string, std::string> ports = {})
{
    std::filesystem::remove_all(root / "locale");
    Session s(program, {.root = root,
                        .args = {"-l", "tr"},
                        .ports = std::move(ports),
                        .env = {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", ""}}});
    const std::string mesaj = "The message catalogue " + (root / "locale/tr/LC_MESSAGES/zozere.mo").string() +
                              " cannot be read. The program cannot start.";
    const Event e = s.trace().waitFor({{"ev", "dialog"}, {"kind", "error"}});
    EXPECT_EQ(e.str("text"), mesaj);
    s.waitForFocus("Error");
    keys::send({"Return"});
    EXPECT_EQ(s.waitExit(), 1);
    EXPECT_NE(s.program().output().find(mesaj), std::string::npos) << s.program().output();
    EXPECT_EQ(s.trace().shownWindows(), std::vector<std::string>{});
}

}  // namespace zozere::e2e
