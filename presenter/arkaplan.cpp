#include "presenter/arkaplan.h"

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

ArkaIs::ArkaIs(IView& view, std::string mesaj, std::function<void(std::stop_token)> is)
    : view_(view), mesaj_(std::move(mesaj))
{
    isci_ = std::jthread([this, is = std::move(is)](std::stop_token st) {
        try {
            BeklemeKapsami bekleme(st);
            is(st);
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

ArkaIs::~ArkaIs() { bekle(); }

bool ArkaIs::bitti(std::chrono::milliseconds sure)
{
    std::unique_lock kilit(m_);
    return cv_.wait_for(kilit, sure, [this] { return bitmis_; });
}

void ArkaIs::goster()
{
    {
        std::lock_guard kilit(m_);
        if (bitmis_)
            return;
        gosterildi_ = true;
    }
    view_.showWait(mesaj_, [this] { isci_.request_stop(); });
}

bool ArkaIs::bekle()
{
    if (isci_.joinable())
        isci_.join();
    return isci_.get_stop_token().stop_requested();
}

void ArkaIs::sonucuVer()
{
    if (hata_)
        std::rethrow_exception(hata_);
}

void arkaPlanda(IView& view, const std::string& mesaj, const std::function<void(std::stop_token)>& is)
{
    Bekleyici bekleyici;
    {
        std::lock_guard l(bekleyiciMutex);
        bekleyici = kurulu;
    }
    ArkaIs arka(view, mesaj, is);
    if (bekleyici)
        bekleyici([&] { return arka.bitti(); }, beklemeSuresi(), [&] { arka.goster(); });
    arka.bekle();
    arka.sonucuVer();
}

}  // namespace zozere::gui
