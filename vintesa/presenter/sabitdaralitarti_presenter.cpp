/*
 * Handles the constant-tare panel. It keeps a plate-keyed copy of the station's constant tares and
 * shows the stored tare of the typed plate. It saves, replaces or deletes tares, each in one
 * database transaction, and mirrors the result into the station's list and combo. While shown, it
 * listens to the active indicator and enables Save only when a weighing can be made. closeOthers
 * sets closing_ under the same mutex the callbacks take, so no callback touches the view once
 * closing starts.
 */
#include "vintesa/presenter/sabitdaralitarti_presenter.h"

#include <algorithm>

#include "model/database.h"
#include "model/indikator.h"
#include "model/kurulum.h"
#include "model/log.h"
#include "vintesa/presenter/ikincitartim_presenter.h"
#include "vintesa/presenter/tartikacirma_denetimi.h"

namespace zozere {

SabitDaraliTartiPresenter::SabitDaraliTartiPresenter(VintesaPresenter& parent) : MenuPresenter(parent)
{
    initData();
}

void SabitDaraliTartiPresenter::initData()
{
    // Keyed by the plate's string; entries without a plate are skipped, and a later entry with the
    // same plate replaces an earlier one.
    for (const auto& sd : vintesa().sabitDaralar)
        if (sd.plaka())
            sabitDaraDict_.insert_or_assign(sd.plaka()->str(), sd);
}

void SabitDaraliTartiPresenter::start()
{
    {
        // Reset under the lock the indicator callbacks take, so a panel started again listens
        // afresh.
        std::lock_guard lock(dinlemeMutex_);
        closing_ = false;
    }
    MenuPresenter::start();
    // The panel registers as listener only if its view exists and start did not close it.
    if (view() && !closed())
        vintesa().setAktifIndikatorListener(std::dynamic_pointer_cast<TartiDinleyici>(shared_from_this()));
}

void SabitDaraliTartiPresenter::closeOthers()
{
    {
        std::lock_guard lock(dinlemeMutex_);
        // Set first, so a callback waiting on the lock leaves the view alone; the listener is then
        // cleared only if it is still this panel, so a newer panel's registration survives.
        closing_ = true;
    }
    auto ben = std::dynamic_pointer_cast<TartiDinleyici>(shared_from_this());
    if (vintesa().aktifIndikatorListener() == ben)
        vintesa().setAktifIndikatorListener(nullptr);
}

void SabitDaraliTartiPresenter::onTartiYapilabilir(const IndikatorStatus&)
{
    std::lock_guard lock(dinlemeMutex_);
    if (!closing_ && v())
        v()->setKaydet(true);
}

void SabitDaraliTartiPresenter::onTartiYapilamaz(bool)
{
    std::lock_guard lock(dinlemeMutex_);
    if (!closing_ && v())
        v()->setKaydet(false);
}

void SabitDaraliTartiPresenter::butonlariGizle() { vintesa().view().hideAllButSabitDaraliTarti(); }

void SabitDaraliTartiPresenter::plakalariDoldur()
{
    // Built from the station's list rather than the map, so the combo follows the order
    // sabitDaralariYenile gives that list.
    std::vector<std::string> plakalar;
    for (const auto& sd : vintesa().sabitDaralar)
        if (sd.plaka())
            plakalar.push_back(sd.plaka()->str());
    v()->setPlakalar(plakalar);
}

void SabitDaraliTartiPresenter::initView()
{
    setView(SabitDaraliTartiViewFactory::make(*this, vintesa().window()));
    plakalariDoldur();
    v()->setPlaka("");
    v()->setPlakaMax(Plaka::MAX);
    v()->setPlakaFilterFunc(util::plakaFilterFunc);
    // Save stays disabled until the indicator reports that a weighing can be made.
    v()->setKaydet(false);
}

void SabitDaraliTartiPresenter::plakaDegisti()
{
    if (closed() || !v())
        return;
    // The typed text is normalized before lookup; an unknown plate, or one without a stored
    // weighing, clears all three labels.
    auto it = sabitDaraDict_.find(Plaka::normalize(v()->plaka()));
    if (it == sabitDaraDict_.end() || !it->second.tekTarti()) {
        v()->setTarihSaat("");
        v()->setAgirlik("");
        v()->setKOperator("");
        return;
    }
    const TekTarti& t = *it->second.tekTarti();
    v()->setTarihSaat(t.tarihSaat() ? util::tarihSaatStr(*t.tarihSaat()) : std::string());
    v()->setAgirlik(t.agirlik() ? t.agirlik()->str() : std::string());
    v()->setKOperator(t.kOperator() ? t.kOperator()->str() : std::string());
}

void SabitDaraliTartiPresenter::sabitDaralariYenile()
{
    // Rebuilds the station's list from the map, then sorts it with SabitDara's ordering;
    // stable_sort keeps the map's key order among entries that compare equal.
    auto& liste = vintesa().sabitDaralar;
    liste.clear();
    for (const auto& [anahtar, sd] : sabitDaraDict_)
        liste.push_back(sd);
    std::stable_sort(liste.begin(), liste.end());
}

void SabitDaraliTartiPresenter::sabitDaraKaydet()
{
    // Holding a reference keeps the panel alive through the handler even if it is closed
    // meanwhile; if the Isleyici guard converts to false, the handler returns.
    auto self = shared_from_this();
    Isleyici isleyici(*this);
    if (!isleyici || !v())
        return;
    auto& p = vintesa();
    Plaka plaka(v()->plaka());
    try {
        plaka.validate();
    } catch (const ZozereException& e) {
        hataGoster(e.what());
        return;
    }
    // var chooses between replace and insert; a replacement must be confirmed first.
    bool var = sabitDaraDict_.count(plaka.str()) > 0;
    if (var && !yesNo(format(_(DEGISTIR_SORUSU), plaka.str())))
        return;
    // The indicator index is read before the weighing, so the suspect looked up in the action
    // belongs to the same indicator.
    int i = p.aktifIndikatorIndex.load();
    TekTarti tekTarti;
    try {
        auto ind = p.aktifIndikator();
        if (!ind)
            throw IndikatorException();
        // Any failure to get a reading, including no active indicator, shows the error and stores
        // nothing.
        IndikatorKayit kayit = indikatordenAl(*ind);
        tekTarti = TekTarti(kayit.agirlik, kayit.tarihSaat, kayit.kayitNo, KOperator::getInstance(),
                            TekTarti::FLAG_NORMAL);
    } catch (const std::exception& e) {
        util::logException(e);
        hataGoster(e.what());
        return;
    }
    SabitDara yeni(plaka, tekTarti);
    bool kontrol = p.tartiKacirma && p.tartiKacirma->aktif();
    // In one transaction: a replaced tare first removes its tare-evasion records, a new tare is
    // inserted, and any suspect of this indicator is rewritten with the new tare before an
    // existing tare row is updated.
    std::optional<std::string> hata = eylem([&](Database& db) -> std::optional<std::string> {
        DatabaseIslemi islem(db);
        TartiKacirmaDenetimi::Kayit supheli;
        std::optional<TartiKacirma> yazilan;
        std::vector<TartiKacirma> silinenler;
        if (var) {
            if (kontrol)
                silinenler = util::tartiKacirmaSabitDaraSil(db, {sabitDaraDict_.at(plaka.str())});
        } else {
            db.insert_SabitDara(yeni);
        }
        // A negative index skips the suspect lookup.
        if (kontrol && i >= 0)
            supheli = p.tartiKacirma->supheli(static_cast<std::size_t>(i));
        if (supheli) {
            yazilan = p.tartiKacirma->kopya(supheli);
            yazilan->sabitDaraKaydet(yeni);
            TartiKacirmaDenetimi::guncelle(db, *yazilan);
        }
        if (var)
            db.update_SabitDara(yeni);
        islem.commit();
        // Still inside the action, so the batch never writes the old states back.
        if (kontrol)
            p.tartiKacirma->degisti(silinenler);
        if (supheli)
            p.tartiKacirma->saklandi(supheli, *yazilan);
        return std::nullopt;
    });
    if (hata) {
        hataGoster(*hata);
        return;
    }
    // In-memory state changes only after the action succeeded, so a failed save leaves the map,
    // list and combo as they were.
    sabitDaraDict_.insert_or_assign(plaka.str(), yeni);
    sabitDaralariYenile();
    // A new plate also enters the station's plate list and the combo, and is selected so the
    // labels show its tare.
    if (!var) {
        plakayiEkle(p.plakalar, plaka);
        plakalariDoldur();
        v()->setPlaka(plaka.str());
    }
    plakaDegisti();
    p.tartiYapildi();
}

void SabitDaraliTartiPresenter::sabitDaraSil()
{
    auto self = shared_from_this();
    Isleyici isleyici(*this);
    if (!isleyici || !v())
        return;
    // A plate that is not in the map makes Delete do nothing, before any confirmation is asked.
    auto it = sabitDaraDict_.find(Plaka::normalize(v()->plaka()));
    if (it == sabitDaraDict_.end())
        return;
    SabitDara sd = it->second;
    if (!yesNo(_(SIL_SORUSU)))
        return;
    bool kontrol = vintesa().tartiKacirma && vintesa().tartiKacirma->aktif();
    std::optional<std::string> hata = eylem([&](Database& db) -> std::optional<std::string> {
        DatabaseIslemi islem(db);
        std::vector<TartiKacirma> silinenler;
        if (kontrol)
            silinenler = util::tartiKacirmaSabitDaraSil(db, {sd});
        db.delete_SabitDara(sd);
        islem.commit();
        if (kontrol)
            vintesa().tartiKacirma->degisti(silinenler);
        return std::nullopt;
    });
    if (hata) {
        hataGoster(*hata);
        return;
    }
    // Erased by the stored plate's string, the same key initData used.
    sabitDaraDict_.erase(sd.plaka()->str());
    sabitDaralariYenile();
    plakalariDoldur();
    v()->setPlaka("");
    plakaDegisti();
}

void SabitDaraliTartiPresenter::tumSabitDaralariSil()
{
    auto self = shared_from_this();
    Isleyici isleyici(*this);
    if (!isleyici || !v() || sabitDaraDict_.empty())
        return;
    if (!yesNo(_(TUMUNU_SIL_SORUSU)))
        return;
    // Copied out so the action can remove the tare-evasion records of every tare before the rows
    // are deleted.
    std::vector<SabitDara> hepsi;
    for (const auto& [anahtar, sd] : sabitDaraDict_)
        hepsi.push_back(sd);
    bool kontrol = vintesa().tartiKacirma && vintesa().tartiKacirma->aktif();
    std::optional<std::string> hata = eylem([&](Database& db) -> std::optional<std::string> {
        DatabaseIslemi islem(db);
        std::vector<TartiKacirma> silinenler;
        if (kontrol)
            silinenler = util::tartiKacirmaSabitDaraSil(db, hepsi);
        db.deleteAll_SabitDara();
        islem.commit();
        if (kontrol)
            vintesa().tartiKacirma->degisti(silinenler);
        return std::nullopt;
    });
    if (hata) {
        hataGoster(*hata);
        return;
    }
    sabitDaraDict_.clear();
    // The map is already empty, so the station list is emptied directly instead of being rebuilt.
    vintesa().sabitDaralar.clear();
    plakalariDoldur();
    v()->setPlaka("");
    plakaDegisti();
}

void SabitDaraliTartiPresenter::seceBasildi()
{
    auto self = shared_from_this();
    Isleyici isleyici(*this);
    if (!isleyici || !v())
        return;
    auto it = sabitDaraDict_.find(Plaka::normalize(v()->plaka()));
    if (it == sabitDaraDict_.end())
        return;
    // Copied before changeMenu closes this panel.
    const SabitDara sd = it->second;
    // The new panel gets a weighing built from the plate and its stored tare, flagged as
    // constant-tare.
    vintesa().changeMenu(std::make_shared<IkinciTartimPresenter>(
        vintesa(), ikinciTartimIcin(vintesa(), sd.plaka(), sd.tekTarti(), CiftTarti::FLAG_SABIT_DARALI)));
}

}  // namespace zozere
