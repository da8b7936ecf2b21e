/*
 * Runs the second-weighing panel. It keeps a plate-keyed map of the station's waiting weighings,
 * refreshes it from the file in the background once shown, and shows the selected plate's first
 * weighing. Select hands the waiting weighing to a second-weighing panel, reading the list again
 * when the typed plate is unknown. Deleting or completing a first weighing goes through degistir,
 * which rechecks in a transaction that the row still waits. Each change ends in cikar, which drops
 * the weighing from both lists and closes the panel when none remain.
 */
#include "vintesa/presenter/tarti2_presenter.h"

#include <algorithm>

#include "model/database.h"
#include "model/log.h"
#include "presenter/arkaplan.h"
#include "vintesa/presenter/ikincitartim_presenter.h"

namespace zozere {

Tarti2Presenter::Tarti2Presenter(VintesaPresenter& parent) : MenuPresenter(parent) { initData(); }

void Tarti2Presenter::initData()
{
    // What the station holds; the list is read again once the panel is shown.
    if (vintesa().bekleyenler.empty()) {
        // With an empty station list, the panel only sets this error, which the opener shows
        // instead of opening it.
        setError(_(BEKLEYEN_YOK));
        return;
    }
    for (const auto& c : vintesa().bekleyenler)
        if (c.plaka())
            bekleyenler_.insert_or_assign(c.plaka()->str(), c);
}

void Tarti2Presenter::start()
{
    MenuPresenter::start();
    if (!view() || closed())
        return;
    // Another station may have changed the list since the station loaded it.
    arkadaOku([this](Database& db) -> std::function<void()> {
        // The file is read in the background job; the returned closure applies the list to the
        // panel.
        return [this, liste = db.bekleyenCiftTartilariGetir()] { listeyiYenile(liste); };
    });
}

std::optional<std::vector<CiftTarti>> Tarti2Presenter::bekleyenleriOku(IView& view)
{
    std::vector<CiftTarti> liste;
    // Reads in a fresh database session behind a please-wait dialog; a cancel gives nullopt, while
    // a finished read gives the list, even an empty one.
    const auto son = gui::arkaPlanda(view, _(OKUNUYOR), [&liste](std::stop_token) {
        DatabaseOturumu oturum;
        liste = oturum->bekleyenCiftTartilariGetir();
    });
    if (son == gui::ArkaPlanSonu::Iptal)
        return std::nullopt;
    return liste;
}

void Tarti2Presenter::listeyiYenile(const std::vector<CiftTarti>& liste)
{
    // The station's list is replaced too, because plakaListesi walks it.
    vintesa().bekleyenler = liste;
    bekleyenler_.clear();
    for (const auto& c : liste)
        if (c.plaka())
            bekleyenler_.insert_or_assign(c.plaka()->str(), c);
    // An emptied list closes the panel and reports that nothing waits.
    if (bekleyenler_.empty()) {
        close();
        hataGoster(_(BEKLEYEN_YOK));
        return;
    }
    const std::vector<std::string> plakalar = plakaListesi();
    plakalariGoster(plakalar);
    // Only a plate the panel put there itself gives way, and only when its
    // vehicle no longer waits: typed text is never touched.
    const std::string yazilan = v()->plaka();
    // For example, the panel showed 34ABC and that vehicle was weighed out elsewhere: with one
    // plate left, that plate is shown; with several, the field empties. Typed text differs from
    // gosterilen_ and stays.
    if (yazilan == gosterilen_ && !bekleyenler_.count(Plaka::normalize(yazilan))) {
        const std::string yeni = plakalar.size() == 1 ? plakalar.front() : std::string();
        if (yeni != yazilan)
            plakaGoster(yeni);
    }
    plakaSecildi();
}

void Tarti2Presenter::initView()
{
    setView(Tarti2ViewFactory::make(*this, vintesa().window()));
    v()->setPlakaMax(Plaka::MAX);
    v()->setPlakaFilterFunc(util::plakaFilterFunc);
    // The delete button appears only for an operator allowed to delete first weighings.
    v()->setBirinciTartiSilGoster(silebilir());
    refreshView();
}

void Tarti2Presenter::butonlariGizle() { vintesa().view().hideAllButTarti2(); }

bool Tarti2Presenter::silebilir() const
{
    auto op = KOperator::getInstance();
    // An operator without this permission set counts as not allowed.
    return op && op->birinciTartiSilebilir().value_or(false);
}

void Tarti2Presenter::refreshView()
{
    if (!v())
        return;
    v()->setFisNo("");
    v()->setAgirlik("");
    v()->setTarihSaat("");
    v()->setKOperator("");
    const std::vector<std::string> plakalar = plakaListesi();
    plakalariGoster(plakalar);
    plakaGoster(plakalar.size() == 1 ? plakalar.front() : std::string());
    plakaSecildi();
}

std::vector<std::string> Tarti2Presenter::plakaListesi() const
{
    // Plain character order, not the collation.
    std::vector<std::string> plakalar;
    // Only plates present in both the station list and the map are listed, with duplicates removed
    // after sorting.
    for (const auto& c : vintesa().bekleyenler)
        if (c.plaka() && bekleyenler_.count(c.plaka()->str()))
            plakalar.push_back(c.plaka()->str());
    std::sort(plakalar.begin(), plakalar.end());
    plakalar.erase(std::unique(plakalar.begin(), plakalar.end()), plakalar.end());
    return plakalar;
}

void Tarti2Presenter::plakalariGoster(const std::vector<std::string>& plakalar)
{
    // An unchanged list is not set again: refilling touches the field under the operator.
    if (gosterilenPlakalar_ == plakalar)
        return;
    v()->setPlakalar(plakalar);
    gosterilenPlakalar_ = plakalar;
}

void Tarti2Presenter::plakaGoster(const std::string& plaka)
{
    v()->setPlaka(plaka);
    gosterilen_ = plaka;
}

// The pointer leads into bekleyenler_, so anything that rebuilds or erases from that map
// invalidates it.
const CiftTarti* Tarti2Presenter::secili() const
{
    if (!v())
        return nullptr;
    auto it = bekleyenler_.find(Plaka::normalize(v()->plaka()));
    return it == bekleyenler_.end() ? nullptr : &it->second;
}

void Tarti2Presenter::plakaSecildi()
{
    if (closed() || !v())
        return;
    const CiftTarti* c = secili();
    if (!c) {
        bekleyen_.reset();
        v()->setFisNo("");
        v()->setAgirlik("");
        v()->setTarihSaat("");
        v()->setKOperator("");
        return;
    }
    bekleyen_ = *c;
    const auto& t1 = c->tekTarti1();
    v()->setFisNo(c->fisNo() ? std::to_string(*c->fisNo()) : std::string());
    v()->setAgirlik(t1 && t1->agirlik() ? t1->agirlik()->str() : std::string());
    v()->setTarihSaat(t1 && t1->tarihSaat() ? util::tarihSaatStr(*t1->tarihSaat()) : std::string());
    v()->setKOperator(t1 && t1->kOperator() ? t1->kOperator()->str() : std::string());
}

void Tarti2Presenter::seceBasildi()
{
    auto self = shared_from_this();
    Isleyici isleyici(*this);
    if (!isleyici)
        return;
    const CiftTarti* c = secili();
    if (!c) {
        // A vehicle weighed in at another station since the list was read: the
        // typed plate is looked up in the file before Select does nothing.
        if (Plaka::normalize(v()->plaka()).empty())
            return;
        okumalariDurdur();
        std::optional<std::vector<CiftTarti>> liste;
        try {
            liste = bekleyenleriOku(vintesa().view());
        } catch (const std::exception& e) {
            util::logException(e, "Bekleyen tartılar okunamadı");
            hataGoster(e.what());
            return;
        }
        if (!liste || closed() || !v())
            return;
        listeyiYenile(*liste);
        // After the refresh, the typed plate is looked up again; if it is still unknown, Select
        // does nothing.
        if (closed() || !(c = secili()))
            return;
    }
    // The new panel is built from *c before changeMenu closes this one.
    vintesa().changeMenu(std::make_shared<IkinciTartimPresenter>(vintesa(), *c));
}

void Tarti2Presenter::cikar(const CiftTarti& c)
{
    if (c.plaka())
        bekleyenler_.erase(c.plaka()->str());
    auto& b = vintesa().bekleyenler;
    // The station list is filtered by id, while the map drops the plate's key.
    b.erase(std::remove_if(b.begin(), b.end(), [&](const CiftTarti& x) { return x.id() == c.id(); }), b.end());
    if (bekleyenler_.empty())
        close();
    else
        refreshView();
}

bool Tarti2Presenter::degistir(const CiftTarti& c, const std::function<void(Database&, CiftTarti&)>& islem,
                               CiftTarti& sonuc)
{
    bool beklemiyor = false;
    std::optional<std::string> hata = eylem([&](Database& db) -> std::optional<std::string> {
        DatabaseIslemi t(db);
        // A missing id or row, or any flag other than waiting, means the weighing was finished or
        // deleted elsewhere; the error then also removes it from the panel.
        auto simdiki = c.id() ? db.get_CiftTarti(*c.id()) : std::nullopt;
        if (!simdiki || simdiki->flag() != CiftTarti::FLAG_BEKLIYOR) {
            beklemiyor = true;
            return std::string(_(IkinciTartimPresenter::BEKLEMIYOR));
        }
        CiftTarti yeni = c;
        // The row leaves the waiting list and is changed and updated in one transaction; sonuc is
        // set only after the commit.
        db.bekleyenSil(yeni);
        islem(db, yeni);
        db.update_CiftTarti(yeni);
        t.commit();
        sonuc = std::move(yeni);
        return std::nullopt;
    });
    if (hata) {
        hataGoster(*hata);
        if (beklemiyor)
            cikar(c);
        return false;
    }
    return true;
}

void Tarti2Presenter::birinciTartiSil()
{
    auto self = shared_from_this();
    Isleyici isleyici(*this);
    if (!isleyici)
        return;
    const CiftTarti* secilen = secili();
    if (!silebilir() || !secilen)
        return;
    CiftTarti c = *secilen;
    std::string plaka = c.plaka()->str();
    if (!yesNo(format(_(SIL_SORUSU), plaka)))
        return;
    CiftTarti sonuc;
    if (!degistir(c, [](Database&, CiftTarti& x) { x.setFlag(CiftTarti::FLAG_SILINMIS); }, sonuc))
        return;
    auto& p = vintesa();
    // The plate's last weighing is cleared so the first-weighing panel fills no codes from it, and
    // a matching last weighing is marked deleted so its ticket cannot be printed again.
    p.enSonCiftTartilar[plaka] = std::nullopt;
    if (p.enSonTarti && p.enSonTarti->id() == sonuc.id())
        p.enSonTarti->setFlag(CiftTarti::FLAG_SILINMIS);
    cikar(sonuc);
}

void Tarti2Presenter::birinciTartiTamamla()
{
    auto self = shared_from_this();
    Isleyici isleyici(*this);
    if (!isleyici)
        return;
    const CiftTarti* secilen = secili();
    if (!secilen)
        return;
    CiftTarti c = *secilen;
    std::string plaka = c.plaka()->str();
    if (!yesNo(format(TAMAMLA_SORUSU, plaka)))
        return;
    CiftTarti sonuc;
    bool tamam = degistir(
        c,
        [](Database&, CiftTarti& x) {
            // Completing writes a zero second weighing with the current time and the first
            // weighing's record number and operator; the net is the first weight, e.g. 12000 gives
            // 12000. The zero uses the scale's unit and decimal places when a division is set.
            const TekTarti& birinci = *x.tekTarti1();
            auto taksimat = util::TAKSIMAT();
            Agirlik sifir = taksimat ? Agirlik::withoutDivision(0, taksimat->birim(), taksimat->noktaninYeri())
                                     : Agirlik(0);
            x.setFlag(CiftTarti::FLAG_NORMAL);
            x.setTekTarti2(TekTarti(sifir, DateTime::now(), birinci.kayitNo(), birinci.kOperator(),
                                    TekTarti::FLAG_NORMAL));
            x.setNet(birinci.agirlik());
        },
        sonuc);
    if (!tamam)
        return;
    // The completed weighing becomes the plate's last one, so its codes fill the first-weighing
    // panel next time.
    vintesa().enSonCiftTartilar[plaka] = sonuc;
    cikar(sonuc);
}

}  // namespace zozere
