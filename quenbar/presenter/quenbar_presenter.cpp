/*
 * Drives the main window of the Quick reports program. The constructor checks the setup, loads
 * plates, code fields with their codes, operators and the ticket header in one read transaction
 * (initData), then fills the Quick and Expert pages (initView) and starts the view. Each report
 * action gathers a filter, from the parameter dialog for Quick reports or from the Expert fields,
 * runs the query on a worker through sorgula, and hands the Rapor to raporGoster. raporGoster
 * shows the summary and then, on request, the detail dialog. The name vectors feed the combos, and
 * the dictionaries turn a chosen name back into its model object; both are built together in
 * initData and must stay in step.
 */
#include "quenbar/presenter/quenbar_presenter.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "model/collation.h"
#include "model/fisbaslik.h"
#include "model/klavuz.h"
#include "model/kurulum.h"
#include "model/log.h"
#include "model/zozereapp.h"
#include "model/zozereexception.h"
#include "presenter/hakkinda_presenter.h"
#include "quenbar/presenter/detayli_presenter.h"
#include "quenbar/presenter/ozet_presenter.h"
#include "quenbar/presenter/parametre_presenter.h"
#include "quenbar/presenter/saat.h"
#include "quenbar/presenter/uzun_is.h"

namespace zozere {

namespace {

std::vector<std::string> yerelSirali(std::vector<std::string> v)
{
    // collateLess gives the locale's order for display; stable_sort keeps names that collate alike
    // in their input order, which is the map's byte order.
    std::stable_sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) { return collateLess(a, b); });
    return v;
}

std::vector<std::string> tumuIle(const std::vector<std::string>& degerler)
{
    std::vector<std::string> out;
    out.reserve(degerler.size() + 1);
    // The translated ALL label goes first, then the values unchanged; the dialogs and the Expert
    // page compare the selection against this same label.
    out.push_back(_(util::TUMU));
    out.insert(out.end(), degerler.begin(), degerler.end());
    return out;
}

// Eight bytes of a text from position `bas` as one number, in the texts' byte
// order (a shorter text padded with zeros).
std::uint64_t sekizBayt(const std::string& s, std::size_t bas)
{
    std::uint64_t k = 0;
    // Bytes enter high end first and unsigned, so the numbers compare as the text bytes do: "34AB"
    // at 0 gives '3','4','A','B' followed by four zero bytes.
    for (std::size_t i = bas; i < bas + 8; ++i)
        k = (k << 8) | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
    return k;
}

// The plates in the plain character order of their texts, the last read of
// equal texts kept. Thousands of plates: sorted by their first sixteen bytes as
// numbers, by the whole text only where those are alike.
std::vector<Plaka> bytSirali(std::vector<Plaka> plakalar)
{
    struct Anahtar {
        std::uint64_t bas, son;
        std::uint32_t sira;
    };
    std::vector<Anahtar> anahtarlar;
    anahtarlar.reserve(plakalar.size());
    for (std::size_t i = 0; i < plakalar.size(); ++i) {
        const std::string& s = plakalar[i].str();
        anahtarlar.push_back({sekizBayt(s, 0), sekizBayt(s, 8), static_cast<std::uint32_t>(i)});
    }
    // Ties on both 16-byte keys fall back to the full compare; this also covers a short text
    // padded with zeros versus one with real zero bytes. Equal texts are then ordered by read
    // index.
    std::sort(anahtarlar.begin(), anahtarlar.end(), [&](const Anahtar& a, const Anahtar& b) {
        if (a.bas != b.bas)
            return a.bas < b.bas;
        if (a.son != b.son)
            return a.son < b.son;
        if (const int c = plakalar[a.sira].str().compare(plakalar[b.sira].str()))
            return c < 0;
        return a.sira < b.sira;
    });
    std::vector<Plaka> out;
    out.reserve(plakalar.size());
    for (std::size_t i = 0; i < anahtarlar.size(); ++i) {
        Plaka& p = plakalar[anahtarlar[i].sira];
        // An entry is dropped when the next one has the same text, and equal texts are in read
        // order, so the last read survives: "06X" read at 2 and 5 keeps index 5.
        if (i + 1 < anahtarlar.size() && plakalar[anahtarlar[i + 1].sira].str() == p.str())
            continue;
        out.push_back(std::move(p));
    }
    return out;
}

// Whether every plate's text comes after the one before, in byte order.
bool artanmi(const std::vector<Plaka>& plakalar)
{
    return std::adjacent_find(plakalar.begin(), plakalar.end(), [](const Plaka& a, const Plaka& b) {
               // ">= 0" also fails on equal neighbours, so duplicates go through bytSirali too,
               // and plakaBul's binary search sees strictly ascending unique texts.
               return a.str().compare(b.str()) >= 0;
           }) == plakalar.end();
}

RaporSonuc sonucYap(RaporVerisi v, std::optional<RaporParametreleri> parametreler = std::nullopt)
{
    // The count, the net and the weighings are moved out of v into the result.
    return RaporSonuc(v.say, v.net, std::move(v.ciftTartilar), std::move(parametreler));
}

}  // namespace

QuenbarPresenter::QuenbarPresenter() : Presenter(nullptr)
{
    view_ = QuenbarViewFactory::make(*this, ZozereApp::getInstance().programIsmi());
    // On a busy or invalid setup the error is shown and the constructor returns without loading
    // data or calling start(); basladi_ is then not set.
    switch (util::kurulumDurumu(true)) {
    case util::KurulumDurumu::Gecerli:
        break;
    case util::KurulumDurumu::Mesgul:
        view_->showError(BusyDatabaseException().message());
        return;
    case util::KurulumDurumu::Gecersiz:
        view_->showError(_("Your settings are not valid. Please make setup using Admin program."));
        return;
    }
    try {
        initData();
    } catch (const std::exception& e) {
        // A load failure is shown, and the view is neither filled nor started.
        reportError(*view_, e);
        return;
    }
    initView();
    basladi_ = true;
    view_->start();
}

QuenbarPresenter::~QuenbarPresenter() = default;

void QuenbarPresenter::close()
{
    if (view_) {
        IQuenbarView* v = view_;
        // view_ is cleared before stop(), so later calls such as klavuzGoster's callback see
        // nullptr, and repeated closes do nothing.
        view_ = nullptr;
        v->stop();
    }
}

void QuenbarPresenter::initData()
{
    DatabaseOturumu oturum;
    // One read-access transaction covers every load below, so the lists come from one consistent
    // state; the rollback at the end closes it without writing.
    DatabaseIslemi islem(*oturum, Database::Erisim::Okuma);
    Database& db = *oturum;
    util::setTaksimat(db.get_DatabaseBilgi().taksimat());

    // Stored plates are normalised already, so the text's order mostly stands.
    plakalarDict_ = db.getAll_PlakaMetinSirali();
    if (!artanmi(plakalarDict_))
        plakalarDict_ = bytSirali(std::move(plakalarDict_));
    plakalar_.clear();
    plakalar_.reserve(plakalarDict_.size());
    for (const Plaka& p : plakalarDict_)
        plakalar_.push_back(p.str());

    kodAlanlar_ = db.getAll_KodAlan();
    kodlarDict_.clear();
    kodlar_.clear();
    for (const KodAlan& alan : kodAlanlar_) {
        std::map<std::string, Kod> m;
        // insert_or_assign keeps the last Kod read for a duplicate name. The map's keys give the
        // names once each, which are then re-sorted for display.
        for (Kod& k : db.getAll_Kod(alan)) {
            std::string ad = k.str();
            m.insert_or_assign(ad, std::move(k));
        }
        std::vector<std::string> adlar;
        for (const auto& kv : m)
            adlar.push_back(kv.first);
        kodlar_[alan.str()] = yerelSirali(std::move(adlar));
        kodlarDict_[alan.str()] = std::move(m);
    }

    operatorlerDict_.clear();
    std::vector<std::string> adlar;
    for (KOperator& o : db.getAll_KOperator()) {
        std::string ad = o.str();
        // .second is true only for a new name, so a duplicate operator is listed once while the
        // map keeps the last one read.
        if (operatorlerDict_.insert_or_assign(ad, std::move(o)).second)
            adlar.push_back(ad);
    }
    operatorler_ = yerelSirali(std::move(adlar));

    FisBaslik::setInstance(std::make_shared<FisBaslik>(db.get_FisBaslik()));
    db.rollbackTransaction();
}

void QuenbarPresenter::initView()
{
    const std::string tumu = _(util::TUMU);
    for (const KodAlan& alan : kodAlanlar_) {
        // One Quick menu entry per code field in kodAlanlar_ order; cabukRaporVer(i) indexes the
        // same vector, so the positions must match.
        view_->cabukRaporEkle(format(_("%s Report"), alan.str()));
        view_->uzmanKodAlanEkle(alan.str(), tumuIle(kodlar_[alan.str()]));
        view_->uzmanKodAlanSec(alan.str(), tumu);
    }
    // The plate list goes to the combo with ALL first, and the combo starts at ALL.
    view_->setUzmanPlakalar(tumuIle(plakalar_));  // handed over, not copied again
    view_->setUzmanPlaka(tumu);
    view_->setUzmanPlakaFilterFunc(KomboFiltre(util::plakaFilterFunc));
    view_->setUzmanOperatorler(tumuIle(operatorler_));
    view_->setUzmanOperator(tumu);
    const DateTime simdi = quenbar::simdi();
    view_->setUzmanBaslangicTarihSaati(simdi.date());
    view_->setUzmanBitisTarihSaati(simdi);
    // Both date bounds start unticked, so an Expert report has no date limit until the user ticks
    // one.
    view_->checkUzmanBaslangicTarihi(false);
    view_->checkUzmanBitisTarihi(false);
}

std::optional<std::pair<std::string, std::string>> QuenbarPresenter::tarihParametresiGetir(
    const std::optional<DateTime>& baslangic, const std::optional<DateTime>& bitis)
{
    // Neither bound set: no date line appears in the report header.
    if (!baslangic && !bitis)
        return std::nullopt;
    auto yaz = [](const std::optional<DateTime>& t) { return t ? util::tarihSaatStr(*t) : std::string("..."); };
    // An open side is written as "...", so a start alone gives "<start> - ...".
    return std::pair{_(util::TARIH_ARALIK), format(_("%s - %s"), yaz(baslangic), yaz(bitis))};
}

void QuenbarPresenter::raporGoster(Rapor& rapor)
{
    bool detay = false;
    {
        // The inner scope destroys the summary dialog before the detail dialog opens; its choice
        // is copied into detay first.
        OzetPresenter ozet(this, rapor);
        detay = ozet.detay();
    }
    if (detay)
        DetayliPresenter(this, rapor, kodAlanlar_);
}

bool QuenbarPresenter::sorgula(const std::function<void(Database&)>& sorgu)
{
    try {
        // Each query opens its own database session on the worker, behind the please-wait dialog.
        // sorgula returns uzunIs's result, and callers show the report only when it is true; an
        // exception is shown and gives false.
        return quenbar::uzunIs(*view_, _("Preparing report. Please wait..."), [&](std::stop_token) {
            DatabaseOturumu oturum;
            sorgu(*oturum);
        });
    } catch (const std::exception& e) {
        reportError(*view_, e);
        return false;
    }
}

void QuenbarPresenter::genelBitmisRaporuVer()
{
    Rapor rapor(_("Ended Weighing Report"), quenbar::simdi());
    // The lambda fills rapor by reference on the worker; rapor is read here only after sorgula has
    // returned.
    if (!sorgula([&](Database& db) { rapor.setRaporSonuc(sonucYap(db.raporVer())); }))
        return;
    raporGoster(rapor);
}

void QuenbarPresenter::genelBekleyenRaporuVer()
{
    Rapor rapor(_("Waiting Vehicle Report"), quenbar::simdi());
    rapor.setBekleyen(true);
    if (!sorgula([&](Database& db) {
            BekleyenRaporVerisi v = db.bekleyenCiftTartilarRaporuVer();
            // A waiting-vehicle result carries no net weight.
            rapor.setRaporSonuc(RaporSonuc(v.say, std::nullopt, std::move(v.ciftTartilar)));
        }))
        return;
    raporGoster(rapor);
}

void QuenbarPresenter::cabukBitmisRaporuVer()
{
    cabukRapor(_("Quick Ended Weighing Report"), std::nullopt, {}, {}, nullptr);
}

void QuenbarPresenter::cabukPlakaRaporuVer()
{
    // An empty list shows an error instead of a dialog with only ALL to pick.
    if (plakalar_.empty()) {
        view_->showError(_("There is not any license plate in the database."));
        return;
    }
    cabukRapor(_("Quick License Plate Report"), Tur::Plaka, _("License Plate"), plakalar_, nullptr);
}

void QuenbarPresenter::cabukOperatorRaporuVer()
{
    if (operatorler_.empty()) {
        view_->showError(_("There is not any operator in your database."));
        return;
    }
    cabukRapor(_("Quick Operator Report"), Tur::Operator, _("Operator"), operatorler_, nullptr);
}

void QuenbarPresenter::cabukRaporVer(int i)
{
    // An index outside the code fields is ignored.
    if (i < 0 || static_cast<std::size_t>(i) >= kodAlanlar_.size())
        return;
    const KodAlan& alan = kodAlanlar_[static_cast<std::size_t>(i)];
    const std::vector<std::string>& degerler = kodlar_[alan.str()];
    if (degerler.empty()) {
        view_->showError(format(_("There is not any %s in your database."), alan.str()));
        return;
    }
    // &alan points into kodAlanlar_ and is dereferenced by filtre only while this call runs.
    cabukRapor(format(_("Quick %s Report"), alan.str()), Tur::Kod, alan.str(), degerler, &alan);
}

void QuenbarPresenter::cabukRapor(const std::string& baslik, std::optional<Tur> tur, const std::string& etiket,
                                  const std::vector<std::string>& degerler, const KodAlan* kodAlan)
{
    std::vector<Parametre> parametreler;
    // Without a type the dialog offers only the period.
    if (tur)
        parametreler.push_back({etiket, tumuIle(degerler)});
    std::string secilen;
    TarihAraligi aralik;
    {
        // The dialog is modal; leaving on a false result ends the action with no query.
        ParametrePresenter p(this, parametreler);
        if (!p.result())
            return;
        aralik = p.tarihSaatDict();
        if (tur) {
            auto it = p.parametreDict().find(etiket);
            // A missing label gives an empty text.
            secilen = it == p.parametreDict().end() ? std::string() : it->second;
        }
    }

    RaporFiltresi taban;
    taban.baslangicTarihi = aralik.baslangicTarihi;
    taban.bitisTarihi = aralik.bitisTarihi;
    // Called only when tur is set. The values come from degerler or from the dialog, which checked
    // them against tumuIle(degerler), and these names are the keys of the same dictionaries; the
    // throws cover only a value missing from them.
    auto filtre = [&](const std::string& deger) {
        RaporFiltresi f = taban;
        switch (*tur) {
        case Tur::Plaka:
            if (const Plaka* p = plakaBul(deger))
                f.plaka = *p;
            else
                throw std::out_of_range("plaka: " + deger);
            break;
        case Tur::Operator:
            f.kOperator = operatorlerDict_.at(deger);
            break;
        case Tur::Kod:
            f.kodlar = std::vector<Kod>{kodlarDict_.at(kodAlan->str()).at(deger)};
            break;
        }
        return f;
    };

    Rapor rapor(baslik, quenbar::simdi());
    RaporParametreleri satirlar;
    const auto tarihSatiri = tarihParametresiGetir(aralik.baslangicTarihi, aralik.bitisTarihi);
    // ALL chosen: one result per value instead of one filtered result.
    const bool tumu = tur && secilen == _(util::TUMU);
    std::vector<RaporFiltresi> filtreler;
    // The filters are built on this thread before the worker starts, so the worker does not touch
    // the dictionaries.
    if (tumu) {
        filtreler.reserve(degerler.size());
        for (const std::string& d : degerler)
            filtreler.push_back(filtre(d));
    }
    if (!sorgula([&](Database& db) {
            if (!tur) {
                rapor.setRaporSonuc(sonucYap(db.raporVer(taban)));
            } else if (tumu) {
                // One read for every value: one result each, in list order.
                std::vector<RaporVerisi> veriler = db.raporlarVer(filtreler);
                rapor.setCoklu(true);
                std::vector<RaporSonuc> sonuclar;
                sonuclar.reserve(degerler.size());
                for (std::size_t i = 0; i < degerler.size(); ++i)
                    sonuclar.push_back(sonucYap(std::move(veriler[i]), RaporParametreleri{{etiket, degerler[i]}}));
                rapor.setRaporSonuclari(std::move(sonuclar));
            } else {
                rapor.setRaporSonuc(sonucYap(db.raporVer(filtre(secilen))));
            }
        }))
        return;
    // Only a single-value report gets a value line in its header; a per-value report keeps its
    // value in each result.
    if (tur && !tumu)
        satirlar.emplace_back(etiket, secilen);
    if (tarihSatiri)
        satirlar.push_back(*tarihSatiri);
    rapor.setParametreler(std::move(satirlar));
    raporGoster(rapor);
}

void QuenbarPresenter::uzmanRaporuVer()
{
    const std::string tumu = _(util::TUMU);
    RaporFiltresi f;
    RaporParametreleri satirlar;

    // A bound typed as no date is refused, never read as another day.
    if (const std::optional<quenbar::GecersizAlan> alan = view_->getUzmanGecersizAlan()) {
        view_->showError(quenbar::gecersizAlanMesaji(*alan));
        view_->uzmanAlanaOdaklan(*alan);
        return;
    }
    std::optional<DateTime> den = view_->getUzmanBaslangicTarihSaati();
    std::optional<DateTime> e = view_->getUzmanBitisTarihSaati();
    // Reversed bounds are swapped; equal bounds swap to the same pair.
    if (den && e && !(*den < *e))
        std::swap(den, e);
    f.baslangicTarihi = den;
    f.bitisTarihi = e;
    if (auto satir = tarihParametresiGetir(den, e))
        satirlar.push_back(*satir);

    const std::string plakaMetni = view_->getUzmanPlaka();
    // ALL leaves the plate unfiltered and adds no header line.
    if (plakaMetni != tumu) {
        // The lookup and the header line both use the normalized text, not the typed one.
        const std::string plaka = Plaka::normalize(plakaMetni);
        const Plaka* bulunan = plakaBul(plaka);
        if (!bulunan) {
            view_->showError(_("The license plate you entered does not exist."));
            return;
        }
        f.plaka = *bulunan;
        satirlar.emplace_back(_("License Plate"), plaka);
    }

    std::vector<Kod> kodlar;
    for (const KodAlan& alan : kodAlanlar_) {
        const std::string metin = view_->getUzmanKodAlan(alan.str());
        if (metin == tumu)
            continue;
        // Kod(alan, metin).str() gives the same key form that kodlarDict_ was built from in
        // initData.
        const std::string deger = Kod(alan, metin).str();
        const auto& m = kodlarDict_[alan.str()];
        auto it = m.find(deger);
        if (it == m.end()) {
            view_->showError(format(_("%s you entered does not exist."), alan.str()));
            return;
        }
        kodlar.push_back(it->second);
        satirlar.emplace_back(alan.str(), deger);
    }
    // No chosen codes leaves f.kodlar unset instead of holding an empty list.
    if (!kodlar.empty())
        f.kodlar = std::move(kodlar);

    const std::string opMetni = view_->getUzmanOperator();
    if (opMetni != tumu) {
        // KOperator(opMetni).str() gives the key form that operatorlerDict_ was built from.
        const std::string ad = KOperator(opMetni).str();
        auto it = operatorlerDict_.find(ad);
        if (it == operatorlerDict_.end()) {
            view_->showError(_("The operator you entered does not exist."));
            return;
        }
        f.kOperator = it->second;
        satirlar.emplace_back(_("Operator"), ad);
    }

    Rapor rapor(_("Expert Report"), quenbar::simdi());
    if (!sorgula([&](Database& db) { rapor.setRaporSonuc(sonucYap(db.raporVer(f))); }))
        return;
    rapor.setParametreler(std::move(satirlar));
    raporGoster(rapor);
}

void QuenbarPresenter::uzmanVarsayilanDegerlereDon()
{
    // Restores the Expert page to the state initView gave it.
    const std::string tumu = _(util::TUMU);
    for (const KodAlan& alan : kodAlanlar_)
        view_->uzmanKodAlanSec(alan.str(), tumu);
    view_->setUzmanPlaka(tumu);
    view_->setUzmanOperator(tumu);
    const DateTime simdi = quenbar::simdi();
    view_->setUzmanBaslangicTarihSaati(simdi.date());
    view_->setUzmanBitisTarihSaati(simdi);
    view_->checkUzmanBaslangicTarihi(false);
    view_->checkUzmanBitisTarihi(false);
}

// Runs the About dialog modally through its constructor.
void QuenbarPresenter::hakkindaGoster() { HakkindaPresenter hakkinda(this); }

void QuenbarPresenter::klavuzGoster()
{
    zozere::klavuzGoster(Klavuz::Kullanici, [this](const std::string& mesaj) {
        // The callback checks view_, because the main window may have closed by the time it runs.
        if (view_)
            view_->showError(mesaj);
    });
}

const Plaka* QuenbarPresenter::plakaBul(const std::string& ad) const
{
    // Binary search by plain text order over plakalarDict_, which initData left strictly
    // ascending. The returned pointer stays valid only until that vector is reloaded.
    auto it = std::lower_bound(plakalarDict_.begin(), plakalarDict_.end(), ad,
                               [](const Plaka& p, const std::string& metin) { return p.str() < metin; });
    return it != plakalarDict_.end() && it->str() == ad ? &*it : nullptr;
}

wxWindow* QuenbarPresenter::window() const { return view_ ? view_->window() : nullptr; }

}  // namespace zozere
