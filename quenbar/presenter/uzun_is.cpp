#include "quenbar/presenter/uzun_is.h"

#include <exception>
#include <future>
#include <mutex>
#include <thread>

#include "model/database.h"

namespace zozere::quenbar {

bool uzunIs(IView& view, const std::string& mesaj, const std::function<void(std::stop_token)>& is)
{
    std::exception_ptr hata;
    std::promise<void> bitti;
    std::future<void> sonuc = bitti.get_future();
    // Whether the dialog was asked for, and whether the work has ended: the
    // worker hides the dialog only when it was asked for.
    std::mutex m;
    bool gosterildi = false, bitmis = false;
    bool iptal = false;
    {
        std::jthread isci([&](std::stop_token st) {
            try {
                // Cancel also ends a wait for a lock another program holds.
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
            bitti.set_value();
        });
        if (sonuc.wait_for(beklemeSuresi()) != std::future_status::ready) {
            bool goster = false;
            {
                std::lock_guard kilit(m);
                goster = gosterildi = !bitmis;
            }
            if (goster)
                view.showWait(mesaj, [&isci, &iptal] {
                    iptal = true;
                    isci.request_stop();
                });
        }
        sonuc.wait();
        iptal = iptal || isci.get_stop_token().stop_requested();
    }
    // A cancelled work ends silently, however it ended.
    if (iptal)
        return false;
    if (hata)
        std::rethrow_exception(hata);
    return true;
}

}  // namespace zozere::quenbar
