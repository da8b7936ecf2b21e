#include "presenter/arkaplan.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "model/database.h"

namespace zozere::gui {
namespace {

std::mutex bekleyiciMutex;
Bekleyici kurulu;

}  // namespace

std::chrono::milliseconds beklemeSuresi()
{
    if (const char* e = std::getenv("ZOZERE_WAIT_AFTER_MS")) {
        char* son = nullptr;
        long ms = std::strtol(e, &son, 10);
        if (son != e && *son == '\0' && ms >= 0)
            return std::chrono::milliseconds(ms);
    }
    return std::chrono::milliseconds(500);
}

void installBekleyici(Bekleyici bekleyici)
{
    std::lock_guard l(bekleyiciMutex);
    kurulu = std::move(bekleyici);
}

void arkaPlanda(IView& view, const std::string& mesaj, const std::function<void(std::stop_token)>& is)
{
    Bekleyici bekleyici;
    {
        std::lock_guard l(bekleyiciMutex);
        bekleyici = kurulu;
    }
    std::exception_ptr hata;
    std::atomic<bool> bitti{false};
    // Whether the dialog was asked for and whether the work has ended: the
    // worker hides the dialog only when it was asked for.
    std::mutex m;
    bool gosterildi = false, bitmis = false;
    std::jthread isci([&](std::stop_token st) {
        try {
            BeklemeKapsami bekleme(st);
            is(st);
        } catch (...) {
            hata = std::current_exception();
        }
        bool gizle = false;
        {
            std::lock_guard kilit(m);
            bitmis = true;
            gizle = gosterildi;
        }
        if (gizle)
            view.hideWait();
        bitti = true;
    });
    if (bekleyici) {
        bekleyici([&] { return bitti.load(); }, beklemeSuresi(), [&] {
            {
                std::lock_guard kilit(m);
                if (bitmis)
                    return;
                gosterildi = true;
            }
            view.showWait(mesaj, [&isci] { isci.request_stop(); });
        });
    }
    isci.join();
    if (hata)
        std::rethrow_exception(hata);
}

}  // namespace zozere::gui
