// Work of the administration program that runs on a worker thread behind a
// window's please-wait dialog.
#pragma once

#include <functional>
#include <stop_token>
#include <string>

#include "presenter/iview.h"

namespace zozere {

enum class ArkaPlanSonu { Bitti, Iptal };

// Runs `is` on a worker while `view` shows its please-wait dialog with `mesaj`;
// returns once the worker has ended. Cancel asks the work to stop through its
// token, which it checks between steps; a cancelled run is Iptal even when the
// work got to its end. An exception of the work is raised again here.
ArkaPlanSonu arkaPlanda(IView& view, const std::string& mesaj, const std::function<void(std::stop_token)>& is);

// Thrown by work that sees the stop request between two steps.
struct Durduruldu {};
inline void devamEt(const std::stop_token& st)
{
    if (st.stop_requested())
        throw Durduruldu{};
}

}  // namespace zozere
