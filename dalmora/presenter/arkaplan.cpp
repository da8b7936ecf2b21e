/*
 * Runs a job on a worker thread while the view shows its please-wait dialog. Cancel asks the job
 * to stop through its token, and the worker closes the dialog when it ends. The caller then joins
 * the worker, raises any error it caught and reports whether the run finished or was cancelled.
 */
#include "dalmora/presenter/arkaplan.h"

#include <exception>
#include <thread>

#include "model/log.h"

namespace zozere {

ArkaPlanSonu arkaPlanda(IView& view, const std::string& mesaj, const std::function<void(std::stop_token)>& is)
{
    std::stop_source durdur;
    std::exception_ptr hata;
    std::thread isci([&is, &view, &hata, st = durdur.get_token()] {
        setThreadName("ArkaPlan");
        try {
            is(st);
        } catch (const Durduruldu&) {
        } catch (...) {
            hata = std::current_exception();
        }
        view.hideWait();
    });
    // Joins the worker on every way out, including an exception from showWait, so the lambda's
    // references never outlive this frame.
    struct Bekle {
        std::thread& t;
        ~Bekle()
        {
            if (t.joinable())
                t.join();
        }
    } bekle{isci};
    view.showWait(mesaj, [&durdur] { durdur.request_stop(); });
    // The dialog may close before the worker ends (a view without a dialog).
    isci.join();
    if (hata)
        std::rethrow_exception(hata);
    return durdur.stop_requested() ? ArkaPlanSonu::Iptal : ArkaPlanSonu::Bitti;
}

}  // namespace zozere
