/*
 * Searches for indicators by trying each driver family in turn on a background worker, behind a
 * waiting dialog. Each family is retried with a fresh driver until ara() fails, so one family can
 * yield several indicators. aramaIptal clears aramayaDevam_ and stops the driver that is probing,
 * which the worker publishes as xIndikator_ under mutex_. Found drivers collect in list_, and a
 * row is sent to the listener; when the search ends, all of them are stopped and araniyor_ is
 * cleared.
 */
#include "dalmora/presenter/indikatorarama.h"

#include "model/indikator.h"
#include "model/indikator_baykon.h"
#include "model/indikator_fexa.h"
#include "model/indikator_leon.h"
#include "model/log.h"
#include "model/translation.h"
#include "model/util.h"
#include "presenter/arkaplan.h"
#include "presenter/iview.h"

namespace zozere {

namespace {

// Function-local statics, so the family list and its mutex are built on first use.
std::mutex& aileMutex()
{
    static std::mutex m;
    return m;
}

std::vector<IndikatorArama::Aile>& aileSlot()
{
    static std::vector<IndikatorArama::Aile> aileler;
    return aileler;
}

std::vector<IndikatorArama::Aile> aileler()
{
    std::lock_guard l(aileMutex());
    // An empty list stands for the default families, which is how setAileler with an empty list
    // restores them.
    if (aileSlot().empty())
        return IndikatorArama::varsayilanAileler();
    return aileSlot();
}

std::string metin(const std::optional<Agirlik>& a) { return a ? a->str() : std::string(); }

}  // namespace

std::vector<IndikatorArama::Aile> IndikatorArama::varsayilanAileler()
{
    return {
        [] { return std::make_shared<FEXAR310Indikator>(); },
        [] { return std::make_shared<FEXAQ5Indikator>(); },
        [] { return std::make_shared<BaykonIndikator>(); },
        [] { return std::make_shared<LeonIndikator>(); },
    };
}

void IndikatorArama::setAileler(std::vector<Aile> yeni)
{
    std::lock_guard l(aileMutex());
    aileSlot() = std::move(yeni);
}

IndikatorArama::IndikatorArama(IView& view, IIndikatorListesi& liste) : view_(view), liste_(liste) {}

std::string IndikatorArama::indikatorAdi(const Indikator& ind)
{
    return util::trim(ind.marka() + " " + ind.model());
}

void IndikatorArama::indikatorAra()
{
    // exchange returns the earlier value, so a second call during a search returns without
    // clearing the list.
    if (araniyor_.exchange(true))
        return;
    aramayaDevam_ = true;
    liste_.tumIndikatorleriSil();
    try {
        gui::arkaPlanda(
            view_, _("Searching indicators. Please wait..."),
            [this, aileListesi = aileler()](std::stop_token st) {
                // Cancel on the waiting dialog requests the stop token; this callback then runs
                // aramaIptal to stop the driver that is probing.
                std::stop_callback iptal(st, [this] { aramaIptal(); });
                indikatorControl(aileListesi);
            },
            gui::Bekleme::Hemen);
    } catch (const std::exception& e) {
        util::logException(e, "Arama başlatılamadı");
        // Cleared here so that a later search can start; the exception still goes to the caller.
        araniyor_ = false;
        throw;
    }
}

void IndikatorArama::aramaIptal()
{
    aramayaDevam_ = false;
    std::shared_ptr<Indikator> x;
    {
        std::lock_guard l(mutex_);
        // Copied under the lock and stopped outside it, so a slow stop() does not hold mutex_
        // against the worker.
        x = xIndikator_;
    }
    if (x) {
        try {
            x->stop();
        } catch (const std::exception& e) {
            util::logException(e, "Arama durdurulamadı");
        }
    }
}

std::vector<std::shared_ptr<Indikator>> IndikatorArama::indikatorList() const
{
    std::lock_guard l(mutex_);
    return list_;
}

std::vector<std::shared_ptr<Indikator>> IndikatorArama::secilenler(const std::vector<int>& satirlar) const
{
    std::lock_guard l(mutex_);
    std::vector<std::shared_ptr<Indikator>> out;
    for (int i : satirlar)
        if (i >= 0 && static_cast<std::size_t>(i) < list_.size())
            out.push_back(list_[static_cast<std::size_t>(i)]);
    return out;
}

void IndikatorArama::indikatorControl(std::vector<Aile> aileListesi)
{
    setThreadName("IndikatorArama");
    {
        std::lock_guard l(mutex_);
        list_.clear();
    }
    try {
        for (const Aile& aile : aileListesi) {
            // One pass per driver of this family: a fresh driver is made, published for Cancel,
            // and kept only if ara() finds a device.
            while (aramayaDevam_) {
                std::shared_ptr<Indikator> ind = aile();
                {
                    std::lock_guard l(mutex_);
                    xIndikator_ = ind;
                }
                // A Cancel that came before the driver was held is seen here.
                if (!aramayaDevam_ || !ind->ara())
                    break;
                {
                    std::lock_guard l(mutex_);
                    list_.push_back(ind);
                }
                SerialComm* port = ind->comm();
                liste_.indikatorEkle(indikatorAdi(*ind), port ? port->str() : std::string(), ind->seriNo(),
                                     metin(ind->ceker()), metin(ind->taksimat()));
            }
            // A Cancel stops the whole search, not just the current family.
            if (!aramayaDevam_)
                break;
        }
    } catch (const std::exception& e) {
        util::logException(e, "İndikatör arama hatası");
    } catch (...) {
        logError("İndikatör arama hatası");
    }
    // The drivers are stopped after the search, and list_ keeps them for indikatorList and
    // secilenler.
    std::vector<std::shared_ptr<Indikator>> bulunanlar;
    {
        std::lock_guard l(mutex_);
        xIndikator_.reset();
        bulunanlar = list_;
    }
    for (auto& ind : bulunanlar) {
        try {
            ind->stop();
        } catch (const std::exception& e) {
            util::logException(e, "İndikatör durdurulamadı");
        }
    }
    // Cleared last, after every found driver has been stopped, so indikatorAraniyor reads true
    // until then.
    araniyor_ = false;
}

}  // namespace zozere
