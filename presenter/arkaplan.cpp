#include "presenter/arkaplan.h"

#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "model/database.h"
#include "model/log.h"

namespace zozere::gui {
namespace {

std::mutex bekleyiciMutex;
Bekleyici kurulu;

// The worker, and the view's own dialog where no waiter is installed: the
// worker hides that dialog when the work ends, and only when it was asked for
// (an installed waiter ties its dialog to the work itself). The destructor
// waits for the work.
class ArkaIs {
public:
    ArkaIs(IView& view, const std::string& mesaj, bool hemen, const std::function<void(std::stop_token)>& is)
        : view_(view), mesaj_(mesaj), gosterildi_(hemen)
    {
        isci_ = std::jthread([this, &is](std::stop_token st) {
            setThreadName("ArkaPlan");
            try {
                // Waits for the file or the one-action lock end with Cancel.
                BeklemeKapsami bekleme(st);
                is(st);
            } catch (const Durduruldu&) {
            } catch (...) {
                hata_ = std::current_exception();
            }
            bool gizle = false;
            {
                std::lock_guard kilit(m_);
                bitmis_ = true;
                gizle = gosterildi_;
            }
            if (gizle)
                view_.hideWait();
            cv_.notify_all();
        });
    }
    ~ArkaIs() { bekle(); }
    ArkaIs(const ArkaIs&) = delete;
    ArkaIs& operator=(const ArkaIs&) = delete;

    // True once the work has ended, waiting up to `sure` for it.
    bool bitti(std::chrono::milliseconds sure = std::chrono::milliseconds(0))
    {
        std::unique_lock kilit(m_);
        return cv_.wait_for(kilit, sure, [this] { return bitmis_; });
    }

    void iptal() { isci_.request_stop(); }

    // The view's dialog once, unless the work ended before a delayed dialog;
    // returns when it has closed. Its Cancel sets the work's stop token.
    void goster()
    {
        {
            std::lock_guard kilit(m_);
            if (bitmis_ && !gosterildi_)
                return;
            gosterildi_ = true;
        }
        view_.showWait(mesaj_, [this] { iptal(); });
    }

    // Waits for the work to end; true when it was cancelled.
    bool bekle()
    {
        if (isci_.joinable())
            isci_.join();
        return isci_.get_stop_token().stop_requested();
    }

    void sonucuVer()
    {
        if (hata_)
            std::rethrow_exception(hata_);
    }

private:
    IView& view_;
    const std::string mesaj_;
    std::exception_ptr hata_;
    std::mutex m_;
    std::condition_variable cv_;
    bool gosterildi_, bitmis_ = false;
    std::jthread isci_;
};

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

ArkaPlanSonu arkaPlanda(IView& view, const std::string& mesaj, const std::function<void(std::stop_token)>& is,
                        Bekleme bekleme)
{
    Bekleyici bekleyici;
    {
        std::lock_guard l(bekleyiciMutex);
        bekleyici = kurulu;
    }
    const bool hemen = bekleme == Bekleme::Hemen;
    const std::chrono::milliseconds gecikme = hemen ? std::chrono::milliseconds(0) : beklemeSuresi();
    // An installed waiter shows its own dialog: the worker hides none.
    ArkaIs arka(view, mesaj, hemen && !bekleyici, is);
    if (bekleyici) {
        bekleyici(view, mesaj, [&arka] { arka.iptal(); }, [&arka] { return arka.bitti(); }, gecikme);
    } else if (hemen || !arka.bitti(gecikme)) {
        arka.goster();
    }
    if (arka.bekle())
        return ArkaPlanSonu::Iptal;
    arka.sonucuVer();
    return ArkaPlanSonu::Bitti;
}

}  // namespace zozere::gui
