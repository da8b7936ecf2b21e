/*
 * Runs the second step of a two-step weighing for a waiting, manual-tare or constant-tare
 * CiftTarti. start hands the first weight to the main presenter and, once the view exists,
 * registers as the active indicator listener and, for new weighings, fetches the next ticket
 * number. Indicator callbacks then fill in live gross, tare and net under acikken. tartiYap checks
 * the typed codes, takes a record from the active indicator and saves it in one database
 * transaction inside eylem. Only after that commit are tarti_, the main presenter's caches and the
 * waiting list updated; closeOthers clears the first weight again.
 */
#include "vintesa/presenter/ikincitartim_presenter.h"

#include <algorithm>

#include "model/database.h"
#include "model/indikator.h"
#include "model/log.h"
#include "vintesa/presenter/tartikacirma_denetimi.h"

namespace zozere {

IkinciTartimPresenter::IkinciTartimPresenter(VintesaPresenter& parent, CiftTarti ciftTarti)
    : TartiPresenter(parent), tarti_(std::move(ciftTarti))
{
    // The operator is read once, here, and every record saved by this panel carries it.
    initData();
}

void IkinciTartimPresenter::initData() { kOperator_ = KOperator::getInstance(); }

void IkinciTartimPresenter::start()
{
    // Set before the panel listens, so no reading equal to it is offered.
    if (tarti_.tekTarti1())
        vintesa().setBirinciAgirlik(tarti_.tekTarti1()->agirlik());
    TartiPresenter::start();
    // No view was made, so the first weight handed to the main presenter is withdrawn and nothing
    // else starts.
    if (!view()) {
        vintesa().setBirinciAgirlik(std::nullopt);
        return;
    }
    // A waiting weighing already owns its ticket number, and a closed panel has nothing to show it
    // in.
    if (bekleyenMi() || closed())
        return;
    // A new weighing takes the next number.
    siradakiFisNoyuOku();
}

void IkinciTartimPresenter::fisNoGoster(std::int64_t no)
{
    // Kept in tarti_ as well, so that a new save falls back to the number shown when the database
    // has no next number.
    tarti_.setFisNo(no);
    if (v())
        v()->setFisNo(std::to_string(no));
}

void IkinciTartimPresenter::closeOthers()
{
    TartiPresenter::closeOthers();
    // Runs after the base class has stopped listening, so no later reading can be compared with
    // this first weight.
    vintesa().setBirinciAgirlik(std::nullopt);
}

namespace {

// Two fields count as the same by number when both have one, and otherwise by full equality.
bool ayniAlan(const KodAlan& a, const KodAlan& b)
{
    if (a.no() && b.no())
        return a.no() == b.no();
    return a == b;
}

// Gives the text of the first code that belongs to `alan`, or an empty string when there is no
// list or no match.
std::string alanKodu(const std::optional<std::vector<Kod>>& kodlar, const KodAlan& alan)
{
    if (kodlar)
        for (const auto& k : *kodlar)
            if (k.kodAlan() && ayniAlan(*k.kodAlan(), alan))
                return k.str();
    return {};
}

}  // namespace

// Code fields are pre-filled from the weighing's own codes when it is waiting. Otherwise they come
// from the latest weighing of the same plate in enSonCiftTartilar, which tartiYap refreshes after
// each save.
void IkinciTartimPresenter::initView()
{
    setView(IkinciTartimViewFactory::make(*this, vintesa().window()));
    TartiPresenter::initView();
    auto& p = vintesa();
    v()->setFisNo(tarti_.fisNo() ? std::to_string(*tarti_.fisNo()) : std::string());
    v()->setKOperator(kOperator_ ? kOperator_->str() : std::string());
    std::string plaka = tarti_.plaka() ? tarti_.plaka()->str() : std::string();
    const CiftTarti* enSon = nullptr;
    // A missing plate looks up the empty-string key.
    if (auto it = p.enSonCiftTartilar.find(plaka); it != p.enSonCiftTartilar.end() && it->second)
        enSon = &*it->second;
    for (std::size_t i = 0; i < p.kodAlanlar.size(); ++i) {
        const auto& alan = p.kodAlanlar[i];
        std::string kod = bekleyenMi() ? alanKodu(tarti_.kodlar(), alan)
                                       : (enSon ? alanKodu(enSon->kodlar(), alan) : std::string());
        // kodAlanlar and kodlar are parallel by index, so a field without a list at its index gets
        // an empty pick list.
        v()->addKodAlan(kod, alan, i < p.kodlar.size() ? gorunurKodlar(p.kodlar[i]) : std::vector<std::string>{},
                        Kod::MAX);
    }
    v()->setPlaka(plaka);
    // The figures stay blank until the first indicator callback fills them.
    v()->setDara(" ");
    v()->setBrut(" ");
    v()->setNet(" ");
}

// The smaller weight is the tare and the larger the gross. For example, a1 = 1200 and a2 = 15400
// give gross 15400, tare 1200 and net 14200. With equal values, a2 is the tare.
IkinciTartimPresenter::Rakamlar IkinciTartimPresenter::rakamlar(const Agirlik& a1, const Agirlik& a2)
{
    const Agirlik& dara = a1.deger() < a2.deger() ? a1 : a2;
    const Agirlik& brut = a1.deger() < a2.deger() ? a2 : a1;
    Rakamlar r{brut.str(), dara.str(), {}};
    // Net is left empty when the two weights are not compatible, or when building it throws, in
    // which case the exception is logged.
    if (a1.uyumlumu(a2)) {
        try {
            r.net = Agirlik(brut.deger() - dara.deger()).str();
        } catch (const std::exception& e) {
            util::logException(e);
        }
    }
    return r;
}

void IkinciTartimPresenter::onTartiYapilabilir(const IndikatorStatus& status)
{
    const auto& birinci = tarti_.tekTarti1() ? tarti_.tekTarti1()->agirlik() : std::nullopt;
    // Both buttons are enabled even when there is no first weight or reading to show figures for.
    acikken([&](ITartiView& tv) {
        auto& iv = static_cast<IIkinciTartimView&>(tv);
        iv.setFisli(true);
        iv.setFissiz(true);
        if (!birinci || !status.agirlik)
            return;
        Rakamlar r = rakamlar(*birinci, *status.agirlik);
        iv.setDara(r.dara);
        iv.setBrut(r.brut);
        iv.setNet(r.net);
    });
}

// When the reading equals the first weight, that weight is shown as both gross and tare with a
// zero net. In every other case the figures are cleared.
void IkinciTartimPresenter::onTartiYapilamaz(bool agirliklarEsit)
{
    const auto& birinci = tarti_.tekTarti1() ? tarti_.tekTarti1()->agirlik() : std::nullopt;
    acikken([&](ITartiView& tv) {
        auto& iv = static_cast<IIkinciTartimView&>(tv);
        iv.setFisli(false);
        iv.setFissiz(false);
        if (agirliklarEsit && birinci) {
            iv.setDara(birinci->str());
            iv.setBrut(birinci->str());
            std::string sifir;
            try {
                sifir = Agirlik(0).str();
            } catch (const std::exception& e) {
                util::logException(e);
            }
            // If formatting zero threw, the net is shown empty.
            iv.setNet(sifir);
        } else {
            iv.setDara("");
            iv.setBrut("");
            iv.setNet("");
        }
    });
}

bool IkinciTartimPresenter::tartiYap()
{
    auto& p = vintesa();
    // The work is done on a copy, so tarti_ stays as it was unless the save commits.
    CiftTarti c = tarti_;
    std::vector<Kod> kodlar;
    // The active indicator's index is taken before its record, and it later selects that
    // indicator's suspect weighing-escape record. It stays -1 if the code checks throw first.
    int i = -1;
    try {
        // Codes are validated in field order, and the first invalid one ends the save with its
        // message.
        for (const auto& alan : p.kodAlanlar) {
            Kod kod(alan, v()->getKod(alan));
            kod.validate();
            kodlar.push_back(std::move(kod));
        }
        i = p.aktifIndikatorIndex.load();
        auto ind = p.aktifIndikator();
        if (!ind)
            throw IndikatorException();
        IndikatorKayit kayit = indikatordenAl(*ind);
        c.setKodlar(kodlar);
        c.setTekTarti2(TekTarti(kayit.agirlik, kayit.tarihSaat, kayit.kayitNo, kOperator_, TekTarti::FLAG_NORMAL));
    } catch (const std::exception& e) {
        util::logException(e);
        hataGoster(e.what());
        return false;
    }
    const auto& t1 = c.tekTarti1()->tarihSaat();
    const auto& t2 = c.tekTarti2()->tarihSaat();
    // A first weighing stamped later than the second is refused. The check is skipped when either
    // time is missing.
    if (t1 && t2 && *t1 > *t2) {
        hataGoster(std::string(_("1. weighing's date-time cannot be after 2. weighing's date-time.")) + "\n" +
                   format(_("1. weighing's date-time: %s"), util::tarihSaatStr(*t1)) + "\n" +
                   format(_("2. weighing's date-time: %s"), util::tarihSaatStr(*t2)));
        return false;
    }
    bool bekleyen = bekleyenMi();
    bool manuel = c.flag() == CiftTarti::FLAG_MANUEL;
    bool sabitDarali = c.flag() == CiftTarti::FLAG_SABIT_DARALI;
    bool beklemiyor = false;
    std::optional<std::int64_t> yeniFisNo;
    TartiKacirmaDenetimi::Kayit supheli;
    std::optional<std::string> hata = eylem([&](Database& db) -> std::optional<std::string> {
        DatabaseIslemi islem(db);
        // The database is checked again inside the transaction in case the vehicle stopped waiting
        // meanwhile. If so, the save is refused and beklemiyor marks it for removal from the local
        // list.
        if (bekleyen) {
            auto simdiki = c.id() ? db.get_CiftTarti(*c.id()) : std::nullopt;
            if (!simdiki || simdiki->flag() != CiftTarti::FLAG_BEKLIYOR) {
                beklemiyor = true;
                return std::string(_(BEKLEMIYOR));
            }
            db.bekleyenSil(c);
            c.setFlag(CiftTarti::FLAG_NORMAL);
            c.setNet(c.net());
            db.update_CiftTarti(c);
        } else {
            // The first weighing of a manual-tare weighing has no time of its own, so it takes the
            // second weighing's time.
            if (manuel) {
                TekTarti birinci = *c.tekTarti1();
                birinci.setTarihSaat(c.tekTarti2()->tarihSaat());
                c.setTekTarti1(birinci);
            }
            DatabaseBilgi bilgi = db.get_DatabaseBilgi();
            // The ticket number is the database's next number, then the number this panel held,
            // then 1. The next number stored is the incremented one.
            std::int64_t no = bilgi.siradakiFisNo().value_or(c.fisNo().value_or(1));
            c.setFisNo(no);
            c.setNet(c.net());
            db.insert_CiftTarti(c);
            bilgi.setSiradakiFisNo(util::fisNoArttir(no));
            db.update_DatabaseBilgi(bilgi);
            yeniFisNo = bilgi.siradakiFisNo();
        }
        // This indicator's suspect record, if any, is deleted in the same transaction. A
        // constant-tare save also deletes the first record for the same plate that is still
        // flagged as tare saved but weighing not saved.
        if (p.tartiKacirma && i >= 0)
            supheli = p.tartiKacirma->supheli(static_cast<std::size_t>(i));
        if (supheli) {
            TartiKacirmaDenetimi::sil(db, p.tartiKacirma->kopya(supheli));
            if (sabitDarali) {
                for (const auto& k : db.getAll_TartiKacirma())
                    if (k.durum() == TartiKacirma::DURUM_SABIT_DARA_KAYDEDILMIS_AMA_HALA_TARTI_KAYDEDILMEMIS &&
                        k.plaka() && c.plaka() && k.plaka()->str() == c.plaka()->str()) {
                        TartiKacirmaDenetimi::sil(db, k);
                        break;
                    }
            }
        }
        islem.commit();
        // The weighing-escape check hears of the deletion only after the commit has succeeded.
        if (supheli)
            p.tartiKacirma->silindi(supheli);
        return std::nullopt;
    });
    // The stale waiting entry is dropped even though the save failed.
    if (beklemiyor && c.id()) {
        auto& b = p.bekleyenler;
        b.erase(std::remove_if(b.begin(), b.end(), [&](const CiftTarti& x) { return x.id() == c.id(); }), b.end());
    }
    if (hata) {
        hataGoster(*hata);
        return false;
    }
    // Keeps the main presenter's cached next ticket number in step with the one just stored.
    if (yeniFisNo)
        p.databaseBilgi.setSiradakiFisNo(yeniFisNo);
    tarti_ = c;
    // The number printed is the number shown.
    if (c.fisNo())
        fisNoGoster(*c.fisNo());
    ciftTarti_ = c;
    p.enSonTarti = c;
    if (c.plaka())
        plakayiEkle(p.plakalar, *c.plaka());
    for (std::size_t k = 0; k < kodlar.size() && k < p.kodlar.size(); ++k)
        koduEkle(p.kodlar[k], kodlar[k]);
    auto& b = p.bekleyenler;
    // The saved weighing leaves the waiting list. Weighings without an id match nothing.
    b.erase(std::remove_if(b.begin(), b.end(), [&](const CiftTarti& x) { return c.id() && x.id() == c.id(); }),
            b.end());
    // Becomes the source of pre-filled codes the next time this plate is weighed.
    if (c.plaka())
        p.enSonCiftTartilar[c.plaka()->str()] = c;
    return true;
}

// Builds a weighing with no id, no second weighing and one empty code per field, numbered with the
// main presenter's cached next ticket number.
CiftTarti ikinciTartimIcin(const VintesaPresenter& p, const std::optional<Plaka>& plaka,
                           const std::optional<TekTarti>& birinci, int flag)
{
    std::vector<Kod> kodlar;
    for (const auto& a : p.kodAlanlar)
        kodlar.emplace_back(a, std::string());
    return CiftTarti(std::nullopt, p.databaseBilgi.siradakiFisNo(), plaka, kodlar, birinci, std::nullopt,
                     std::nullopt, flag);
}

}  // namespace zozere
