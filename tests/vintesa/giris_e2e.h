// The operator program's login as the demonstration installation's operator.
#pragma once

#include <string>

#include "e2e/harness.h"

namespace zozere::e2e {

// Waits for the login the program shows, types the demonstration operator's
// password and presses Return; returns the trace position before the Return.
inline Mark demoGirisi(Session& s, const std::string& baslik = "Operator Login")
{
    s.trace().waitFor({{"ev", "window"}, {"title", baslik}, {"shown", "true"}});
    s.waitForFocus(baslik);
    keys::send({"Tab"});
    keys::type("1234");
    const Mark giris = s.trace().mark();
    keys::send({"Return"});
    return giris;
}

}  // namespace zozere::e2e
