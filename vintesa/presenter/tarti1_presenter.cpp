/*
 * Runs the first-weighing panel. It shows the station's next ticket number, plates and code
 * fields, and fills a plate's codes from its last weighing. On weighing it stores a waiting
 * weighing taken from the active indicator. tartiYap reads everything it needs from the view
 * before the action and checks twice that the plate has no waiting weighing. It takes the ticket
 * number from the file inside the transaction and advances it; only after the commit does it
 * update the station's in-memory lists and the shown number.
 */
#include "vintesa/presenter/tarti1_presenter.h"

#include "model/database.h"
#include "model/indikator.h"
#include "model/log.h"
#include "vintesa/presenter/tartikacirma_denetimi.h"

namespace zozere {

Tarti1Presenter::Tarti1Presenter(VintesaPresenter& parent) : TartiPresenter(parent) { initData(); }

void Tarti1Presenter::initData()
{
    // What the station holds: the panel opens at once whatever another program
    // does with the file; the number is read again once it is shown.
    kOperator_ = KOperator::getInstance();
    // Falls back to 1 when the station holds no next number.
    fisNo_ = vintesa().databaseBilgi.siradakiFisNo().value_or(1);
}

void Tarti1Presenter::start()
{
    TartiPresenter::start();
    if (!view() || closed())
        return;
    // Only a panel that is shown and still open reads the number again.
    siradakiFisNoyuOku();
}

void Tarti1Presenter::fisNoGoster(std::int64_t no)
{
    fisNo_ = no;
    if (v())
        v()->setFisNo(std::to_string(no));
}

void Tarti1Presenter::initView()
{
    setView(Tarti1ViewFactory::make(*this, vintesa().window()));
    TartiPresenter::initView();
    auto& p = vintesa();
    v()->setFisNo(std::to_string(fisNo_));
    std::vector<std::string> plakalar;
    plakalar.reserve(p.plakalar.size());
    for (const auto& pl : p.plakalar)
        plakalar.push_back(pl.str());
    v()->setPlakalar(plakalar);
    v()->setPlaka("");
    v()->setPlakaMax(Plaka::MAX);
    v()->setPlakaFilterFunc(util::plakaFilterFunc);
    // A field with no matching code list gets an empty combo.
    for (std::size_t i = 0; i < p.kodAlanlar.size(); ++i)
        v()->addKodAlan(p.kodAlanlar[i], i < p.kodlar.size() ? gorunurKodlar(p.kodlar[i]) : std::vector<std::string>{},
                        Kod::MAX);
    v()->setKOperator(kOperator_ ? kOperator_->str() : std::string());
}

void Tarti1Presenter::butonlariGizle() { vintesa().view().hideAllButTarti1(); }

namespace {

// Fields that both have numbers match by number alone; otherwise the whole field is compared.
bool ayniAlan(const KodAlan& a, const KodAlan& b)
{
    if (a.no() && b.no())
        return a.no() == b.no();
    return a == b;
}

}  // namespace

void Tarti1Presenter::plakaSecildi()
{
    if (closed() || !v())
        return;
    const auto& p = vintesa();
    std::string metin = v()->plaka();
    const CiftTarti* enSon = nullptr;
    // A plate with no entry, or one whose last weighing was cleared, leaves every code field
    // empty.
    if (auto it = p.enSonCiftTartilar.find(metin); it != p.enSonCiftTartilar.end() && it->second)
        enSon = &*it->second;
    for (const auto& alan : p.kodAlanlar) {
        std::string kod;
        // When several codes belong to one field, the last one wins.
        if (enSon && enSon->kodlar())
            for (const auto& k : *enSon->kodlar())
                if (k.kodAlan() && ayniAlan(*k.kodAlan(), alan))
                    kod = k.str();
        v()->setKod(alan, kod);
    }
}

bool Tarti1Presenter::tartiYap()
{
    auto& p = vintesa();
    Plaka plaka(v()->plaka());
    try {
        plaka.validate();
    } catch (const ZozereException& e) {
        hataGoster(e.what());
        return false;
    }
    // What the action needs of the view and of the station, read here.
    const std::vector<KodAlan> alanlar = p.kodAlanlar;
    std::vector<std::string> kodMetinleri;
    for (const auto& alan : alanlar)
        kodMetinleri.push_back(v()->getKod(alan));
    const std::int64_t gosterilen = fisNo_;
    const std::optional<KOperator> kOperator = kOperator_;
    std::optional<CiftTarti> kaydedilen;
    std::optional<std::int64_t> yeniFisNo;
    std::vector<Kod> kodlar;
    TartiKacirmaDenetimi::Kayit supheli;
    // Fails when the file already holds a waiting weighing for this plate; it is used both before
    // the reading and inside the transaction.
    auto zatenBekliyor = [&](Database& db) -> std::optional<std::string> {
        if (db.bekleyenPlakaVar(plaka))
            return std::string(_("This vehicle's first weighing is already done."));
        return std::nullopt;
    };
    std::optional<std::string> hata = eylem([&](Database& db) -> std::optional<std::string> {
        // Before the indicator is asked to store anything.
        if (auto mesaj = zatenBekliyor(db))
            return mesaj;
        // An invalid code throws before the indicator is asked to store a reading.
        for (std::size_t k = 0; k < alanlar.size(); ++k) {
            Kod kod(alanlar[k], kodMetinleri[k]);
            kod.validate();
            kodlar.push_back(std::move(kod));
        }
        int i = p.aktifIndikatorIndex.load();
        auto ind = p.aktifIndikator();
        if (!ind)
            throw IndikatorException();
        IndikatorKayit kayit = indikatordenAl(*ind);
        TekTarti birinci(kayit.agirlik, kayit.tarihSaat, kayit.kayitNo, kOperator, TekTarti::FLAG_NORMAL);
        CiftTarti c(std::nullopt, gosterilen, plaka, kodlar, birinci, std::nullopt, std::nullopt,
                    CiftTarti::FLAG_BEKLIYOR);
        c.validate();

        DatabaseIslemi islem(db);
        // Again inside the transaction: another station may have stored this
        // plate's first weighing since the check above.
        if (auto mesaj = zatenBekliyor(db))
            return mesaj;
        DatabaseBilgi bilgi = db.get_DatabaseBilgi();
        // Another station may have issued the shown number meanwhile.
        std::int64_t no = bilgi.siradakiFisNo().value_or(gosterilen);
        c.setFisNo(no);
        db.insert_CiftTarti(c);
        db.bekleyenEkle(c);
        bilgi.setSiradakiFisNo(util::fisNoArttir(no));
        db.update_DatabaseBilgi(bilgi);
        // A suspect of this indicator is removed, because a first weighing has now been recorded
        // from it.
        if (p.tartiKacirma && i >= 0)
            supheli = p.tartiKacirma->supheli(static_cast<std::size_t>(i));
        if (supheli)
            TartiKacirmaDenetimi::sil(db, p.tartiKacirma->kopya(supheli));
        islem.commit();
        // Still inside the action, so the batch never writes the old state back.
        if (supheli)
            p.tartiKacirma->silindi(supheli);
        // Kept in locals and copied into the station only after the action returned without error.
        yeniFisNo = bilgi.siradakiFisNo();
        kaydedilen = std::move(c);
        return std::nullopt;
    });
    if (hata) {
        hataGoster(*hata);
        return false;
    }
    // The number printed is the number shown.
    if (kaydedilen->fisNo())
        fisNoGoster(*kaydedilen->fisNo());
    // After a successful save, the station's next number, last weighing, plates, codes, waiting
    // list and the plate's last weighing all follow the stored weighing.
    p.databaseBilgi.setSiradakiFisNo(yeniFisNo);
    ciftTarti_ = kaydedilen;
    p.enSonTarti = kaydedilen;
    plakayiEkle(p.plakalar, plaka);
    for (std::size_t i = 0; i < kodlar.size() && i < p.kodlar.size(); ++i)
        koduEkle(p.kodlar[i], kodlar[i]);
    p.bekleyenler.push_back(*kaydedilen);
    p.enSonCiftTartilar[plaka.str()] = kaydedilen;
    return true;
}

}  // namespace zozere
