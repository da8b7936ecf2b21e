/*
 * Drives the administration program: checks the installation, runs the wizard and login, loads
 * database and config data into working copies, fills the window's pages, and turns page commands
 * into edits of those copies or into direct database transactions. The loaded copies are held
 * separately from the global instances; the pages write into the instances, and change detection
 * compares the two. kaydet tests the ticket templates, writes database changes in one transaction
 * on a worker behind the wait dialog, then writes the config and format files. Three replaceable
 * hooks (installer, clock, about box) live in statics behind one mutex.
 */
#include "dalmora/presenter/dalmora_presenter.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dalmora/presenter/degisken_presenter.h"
#include "dalmora/presenter/kayit_denetimi.h"
#include "dalmora/presenter/kod_presenter.h"
#include "dalmora/presenter/kur_presenter.h"
#include "dalmora/presenter/operator_presenter.h"
#include "dalmora/presenter/sayi.h"
#include "dalmora/presenter/tartiduzenle_presenter.h"
#include "dalmora/presenter/yoneticigiris_presenter.h"
#include "model/comm.h"
#include "model/database.h"
#include "model/indikator.h"
#include "model/klavuz.h"
#include "model/kurulum.h"
#include "model/log.h"
#include "model/printer.h"
#include "model/translation.h"
#include "model/util.h"
#include "model/zozereapp.h"
#include "model/zozereexception.h"
#include "presenter/arkaplan.h"
#include "presenter/viewfactory.h"

namespace zozere {

namespace {

// Guards all three hooks. Each hook is copied out under the lock and called after the lock is
// released, so a hook that sets hooks cannot deadlock on this non-recursive mutex.
std::mutex& hookMutex()
{
    static std::mutex m;
    return m;
}

// Empty unless set; when it is empty, kurulumuCalistir falls back to KurPresenter.
DalmoraPresenter::KurulumCalistirici& kurulumCalistirici()
{
    static DalmoraPresenter::KurulumCalistirici k;
    return k;
}

// Empty means simdi() reads the real clock.
std::function<DateTime()>& saatFonksiyonu()
{
    static std::function<DateTime()> s;
    return s;
}

std::function<void(Presenter&)>& hakkindaFonksiyonu()
{
    static std::function<void(Presenter&)> h;
    return h;
}

// Copies the runner under the lock and calls it outside. With no runner, a KurPresenter is
// constructed, and its result and new-password flag form the KurulumSonucu.
DalmoraPresenter::KurulumSonucu kurulumuCalistir()
{
    DalmoraPresenter::KurulumCalistirici k;
    {
        std::lock_guard lock(hookMutex());
        k = kurulumCalistirici();
    }
    if (k)
        return k();
    KurPresenter kur;
    return {kur.result(), kur.yeniYoneticiSifresi()};
}

bool ayniIsim(const std::vector<std::string>& adlar, const std::string& ad)
{
    return std::find(adlar.begin(), adlar.end(), ad) != adlar.end();
}

// Maps a page label to a new printer object. Any label other than the HTML and system ESC/P ones,
// including the unused label, yields an EpsonUyumluPrinter.
std::shared_ptr<Printer> etikettenYazici(const std::string& etiket)
{
    if (etiket == YAZICI_HTML)
        return std::make_shared<HTMLPrinter>();
    if (etiket == YAZICI_SISTEM_ESCP)
        return std::make_shared<SistemESCPPrinter>();
    return std::make_shared<EpsonUyumluPrinter>();
}

// An int port shows as LPT2 only when it equals PORT_LPT2, and any other number shows as LPT1. A
// string port is returned unchanged.
std::string portMetni(const EpsonPort& port)
{
    if (const int* p = std::get_if<int>(&port))
        return *p == ParallelComm::PORT_LPT2 ? "LPT2" : "LPT1";
    return std::get<std::string>(port);
}

// Inverse of portMetni. Only the two parallel names become ints, and any other text stays a string
// port, so LPT1, LPT2 or a serial name survives the round trip.
EpsonPort metindenPort(const std::string& text)
{
    if (text == "LPT1")
        return ParallelComm::PORT_LPT1;
    if (text == "LPT2")
        return ParallelComm::PORT_LPT2;
    return text;
}

}  // namespace

// Stored in a process-wide static, so it applies to every later startup in this process.
void DalmoraPresenter::setKurulumCalistirici(KurulumCalistirici k)
{
    std::lock_guard lock(hookMutex());
    kurulumCalistirici() = std::move(k);
}

void DalmoraPresenter::setSaat(std::function<DateTime()> saat)
{
    std::lock_guard lock(hookMutex());
    saatFonksiyonu() = std::move(saat);
}

void DalmoraPresenter::setHakkindaGosterici(std::function<void(Presenter&)> gosterici)
{
    std::lock_guard lock(hookMutex());
    hakkindaFonksiyonu() = std::move(gosterici);
}

// Used for the trial weighing's time, so tests can fix it.
DateTime DalmoraPresenter::simdi()
{
    std::function<DateTime()> s;
    {
        std::lock_guard lock(hookMutex());
        s = saatFonksiyonu();
    }
    return s ? s() : DateTime::now();
}

// The whole run happens inside the constructor. Any exception escaping calistir sets exit status
// 1, is shown on the main window unless the run had already ended, and then stops and drops the
// view.
DalmoraPresenter::DalmoraPresenter()
{
    try {
        calistir();
    } catch (const std::exception& e) {
        util::logException(e, "Yönetim programı");
        exitStatus_ = 1;
        // bitti_ means calistir already stopped the view; showing the error then would build a new
        // window through anaPencere.
        if (!bitti_) {
            try {
                anaPencere().showError(e.what());
            } catch (const std::exception& e2) {
                util::logException(e2, "Yönetim programı");
            }
            bitti_ = true;
            if (view_)
                view_->stop();
            view_ = nullptr;
        }
    }
}

DalmoraPresenter::~DalmoraPresenter() = default;

// Null once the run has ended, so dialogs opened afterwards get no parent window.
wxWindow* DalmoraPresenter::window() const { return view_ && !bitti_ ? view_->window() : nullptr; }

// Builds the view on the first call and returns the same one until bitir or close drops it.
IDalmoraView& DalmoraPresenter::anaPencere()
{
    if (!view_)
        view_ = ViewFactory<IDalmoraView, DalmoraPresenter&>::make(*this);
    return *view_;
}

void DalmoraPresenter::calistir()
{
    // The main window and its pages are built after the login (or for a
    // message shown before it), so that the login comes up at once.
    auto bitir = [this](int status) {
        // Callers return right after it: it records the status, marks the run over, and stops and
        // forgets the view.
        exitStatus_ = status;
        bitti_ = true;
        if (view_)
            view_->stop();
        view_ = nullptr;
    };

    bool girisYapildi = false;
    bool girisAtla = false;
    // A database that another program holds is no reason for the wizard, which
    // would replace a healthy installation.
    const util::KurulumDurumu durum = util::kurulumDurumu();
    if (durum == util::KurulumDurumu::Mesgul) {
        logError("Veritabanı başka bir program tarafından kullanılıyor");
        anaPencere().showError(BusyDatabaseException().message());
        return bitir(1);
    }
    // An installation that is missing or invalid needs the wizard; the application's setup flag
    // below forces it for a valid one too.
    bool kurulumGerekli = durum != util::KurulumDurumu::Gecerli;
    if (ZozereApp::getInstance().setup()) {
        // A valid installation is not handed to the wizard without the administrator's password.
        if (!kurulumGerekli) {
            if (!girisYap())
                return bitir(0);
            girisYapildi = true;
        }
        kurulumGerekli = true;
    }
    if (kurulumGerekli) {
        logInfo("Kurulum sihirbazı başlıyor");
        KurulumSonucu sonuc = kurulumuCalistir();
        // A wizard that was closed without finishing ends the program with status 0.
        if (!sonuc.bitti)
            return bitir(0);
        // A wizard that set a new administrator password skips the later login.
        girisAtla = sonuc.yeniYoneticiSifresi;
        // What the wizard wrote is read again, not what the installation check read before it.
        FisFormat::setInstance(nullptr);
        ZozereConfig::resetInstance();
    }

    try {
        // The session lasts only for the load. A load failure is shown and exits with status 1
        // before any login.
        DatabaseOturumu oturum;
        initData(*oturum);
    } catch (const std::exception& e) {
        util::logException(e, "Yükleme");
        anaPencere().showError(e.what());
        return bitir(1);
    }

    // The login is asked only when neither the setup path nor the wizard already covered it; a
    // refused login exits with status 0.
    if (!girisAtla && !girisYapildi && !girisYap())
        return bitir(0);

    // Builds the window if it is still absent, fills every page from the loaded data, then starts
    // the view.
    anaPencere();
    initView();
    view_->start();
}

bool DalmoraPresenter::girisYap()
{
    YoneticiGirisPresenter giris;
    // Constructing the dialog presenter runs the login; its result is logged and returned.
    logInfo(giris.result() ? "Yönetici girişi yapıldı" : "Yönetici girişi yapılmadı");
    return giris.result();
}

// ---------------------------------------------------------------------------
// Load and fill

void DalmoraPresenter::initData(Database& db)
{
    // Keyed by operator name, so a later row with the same name replaces an earlier one.
    kOperatorler.clear();
    for (KOperator& op : db.getAll_KOperator())
        kOperatorler.insert_or_assign(op.str(), op);

    // Published globally at once, because weights built later (the trial weighing and the decisive
    // weight) take their unit and decimal place from it.
    databaseBilgi = db.get_DatabaseBilgi();
    util::setTaksimat(databaseBilgi.taksimat());

    fisBaslik = db.get_FisBaslik();
    // The member stays as loaded for change detection, while the pages edit a separate global
    // copy; the printer, indicator and format settings below follow the same split.
    FisBaslik::setInstance(fisBaslik.kopyala());

    kodAlanlar = db.getAll_KodAlan();

    sabitDaralar.clear();
    // Constant tares without a plate are dropped; the rest are keyed by plate text.
    for (SabitDara& s : db.getAll_SabitDara())
        if (s.plaka())
            sabitDaralar.insert_or_assign(s.plaka()->str(), s);

    girisCikisTartiSayisi = db.get_GirisCikisToplam();

    // Pending edits and imports are cleared, so a fresh load has nothing to save.
    degisenSabitDaralar.clear();
    eklenenSabitDaralar.clear();
    sabitDaralarUzerineYaz = false;
    importedPlakalar.reset();
    importedKodlar.reset();
    kOperatorlerDegisti = databaseBilgiDegisti = sabitDaralarDegisti = false;

    ZozereConfig& cfg = ZozereConfig::getInstance();
    yaziciSecenekleri = YaziciSecenekleri::cfgDenGetir(cfg);
    YaziciSecenekleri::setInstance(yaziciSecenekleri->kopyala());
    indikatorSecenekleri = IndikatorSecenekleri::cfgDenGetir(cfg);
    IndikatorSecenekleri::setInstance(indikatorSecenekleri->kopyala());

    tartiKacirmaKontrol = db.get_TartiKacirmaKontrol();
    tartiKacirmalar = db.getAll_TartiKacirma();
    // Stable, so records with equal dates keep their stored order. A record without a date comes
    // first, because an empty optional compares less.
    std::stable_sort(tartiKacirmalar.begin(), tartiKacirmalar.end(), [](const TartiKacirma& a, const TartiKacirma& b) {
        return a.tarih() < b.tarih();
    });
    // Snapshot of what is stored; the save compares the edited list with it.
    kaydedilenTartiKacirmalar = tartiKacirmalar;
    tartiKacirmalarDegisti = false;

    fisFormat = FisFormat::getInstance()->kopyala();
}

void DalmoraPresenter::siradakiFisNoGoster()
{
    // A missing number is treated as MIN_FIS_NO. A stored value outside the range resets both the
    // working copy and the page to MIN_FIS_NO and shows a warning.
    const std::int64_t no = databaseBilgi.siradakiFisNo().value_or(denetim::MIN_FIS_NO);
    if (no < denetim::MIN_FIS_NO || no > denetim::MAX_FIS_NO) {
        // The page holds no such number: it starts at the first one, and a save
        // keeps the stored number unless the page is changed.
        databaseBilgi.setSiradakiFisNo(denetim::MIN_FIS_NO);
        view_->setSiradakiFisno(denetim::MIN_FIS_NO);
        view_->showError(format(_("The next ticket number in the database, %d, is not between %d and %d. "
                                  "It is kept unless you change it on the Ticket Number page."),
                                no, denetim::MIN_FIS_NO, denetim::MAX_FIS_NO));
        return;
    }
    view_->setSiradakiFisno(static_cast<int>(no));
}

void DalmoraPresenter::initView()
{
    operatorleriGuncelle();
    siradakiFisNoGoster();
    baslikGuncelle();
    // The stored administrator password is never put on the page; both fields start empty.
    view_->setYoneticiSifresi({});
    view_->setYoneticiSifresiTekrar({});
    veritabaniGuncelle();
    indikatorSecenekleriGuncelle();
    view_->setEpsonKagitBoylari(EpsonBasePrinter::KAGIT_BOYLARI());
    // The two parallel names come first, then the serial ports, matching the texts portMetni
    // produces.
    std::vector<std::string> portlar{"LPT1", "LPT2"};
    for (const std::string& p : SerialComm::PORTS())
        portlar.push_back(p);
    view_->setEpsonPortlar(portlar);
    yaziciSecenekleriGuncelle();
    tartiKacirmaGuncelle();
    fisFormatGuncelle();
}

// Returns pointers into kOperatorler so that callers edit the working map in place. The order
// comes from KOperator's operator<, the same order operatorleriGuncelle shows, so a page row index
// selects the same operator here.
std::vector<KOperator*> DalmoraPresenter::silinmemisOperatorler()
{
    std::vector<KOperator*> liste;
    for (auto& [ad, op] : kOperatorler)
        if (!op.silindi().value_or(false))
            liste.push_back(&op);
    std::stable_sort(liste.begin(), liste.end(), [](const KOperator* a, const KOperator* b) { return *a < *b; });
    return liste;
}

void DalmoraPresenter::operatorleriGuncelle()
{
    view_->tumOperatorleriSil();
    // Rows are numbered from 1; deleted operators are hidden but stay in the map so that the save
    // updates their stored rows.
    int no = 1;
    for (const KOperator* op : silinmemisOperatorler())
        view_->operatorEkle(std::to_string(no++), op->str(),
                            op->birinciTartiSilebilir().value_or(false) ? _("Yes") : _("No"));
}

void DalmoraPresenter::baslikGuncelle()
{
    view_->tumSatirlariSil();
    // Reads the global header, which equals the loaded header until the pages change it.
    for (const Satir& s : FisBaslik::getInstance()->satirlar())
        view_->satirEkle(s.text(), s.genis(), s.dar());
}

void DalmoraPresenter::veritabaniGuncelle()
{
    // A database without a creation date shows an empty date.
    const std::string tarih =
        databaseBilgi.yaratilmaTarihi() ? util::tarihSaatStr(*databaseBilgi.yaratilmaTarihi()) : std::string();
    view_->setVeritabani(format(_("- Database is created in %s.\n- This database contains %d weighing in/out records.\n"),
                                tarih, girisCikisTartiSayisi));
}

void DalmoraPresenter::indikatorSecenekleriGuncelle()
{
    std::shared_ptr<IndikatorSecenekleri> s = IndikatorSecenekleri::getInstance();
    view_->tumIndikatorleriSil();
    int no = 1;
    for (const auto& ind : s->indikatorler) {
        // Empty slots are skipped without using up a number, so the row numbers stay contiguous.
        if (!ind)
            continue;
        view_->indikatorEkle(std::to_string(no++), util::trim(ind->marka() + " " + ind->model()), ind->takmaIsim());
    }
    view_->setSurekliIndikatorAra(s->surekliAra());
    // Serial ports not on the excluded list form the searched list. The excluded list is shown as
    // stored, even names that are no longer among the ports.
    std::vector<std::string> aranmayacak = s->aranmayacakAdresler();
    std::vector<std::string> aranacak;
    for (const std::string& p : SerialComm::PORTS())
        if (!ayniIsim(aranmayacak, p))
            aranacak.push_back(p);
    view_->setIndikatorAranmayacakAdresler(aranmayacak);
    view_->setIndikatorAranacakAdresler(aranacak);
}

// Only the HTML and system ESC/P printers get their own label; any other type, or null, shows as
// unused.
std::string DalmoraPresenter::yaziciEtiketi(const Printer* p)
{
    if (dynamic_cast<const HTMLPrinter*>(p))
        return YAZICI_HTML;
    if (dynamic_cast<const SistemESCPPrinter*>(p))
        return YAZICI_SISTEM_ESCP;
    return YAZICI_KULLANILMIYOR;
}

void DalmoraPresenter::yaziciSecenekleriGuncelle()
{
    std::shared_ptr<YaziciSecenekleri> s = YaziciSecenekleri::getInstance();
    view_->setFisYazicisi(yaziciEtiketi(s->fisYazicisi().get()));
    view_->setRaporYazicisi(yaziciEtiketi(s->raporYazicisi().get()));
    view_->setEpsonPort(portMetni(s->epsonPort()));
    view_->setEpsonKagitBoyu(s->epsonKagitBoyu());
}

void DalmoraPresenter::tartiKacirmaGuncelle()
{
    const Agirlik& a = tartiKacirmaKontrol.belirleyiciAgirlik();
    view_->setTartiKacirmaAktif(tartiKacirmaKontrol.aktif());
    view_->setBelirleyiciAgirlik(a.deger());
    // A weight without a unit shows an empty unit field.
    view_->setBelirleyiciAgirlikBirim(a.birim().value_or(std::string()));
    view_->tumSupheliDurumlariSil();
    for (const TartiKacirma& t : tartiKacirmalar)
        view_->supheliDurumEkle(t.tarih() ? util::tarihSaatStr(*t.tarih()) : std::string(),
                                t.kOperator() ? t.kOperator()->str() : std::string(),
                                t.gozlenenMaxAgirlik() ? t.gozlenenMaxAgirlik()->str() : std::string(), t.aciklama());
}

void DalmoraPresenter::fisFormatGuncelle()
{
    std::shared_ptr<FisFormat> f = FisFormat::getInstance();
    view_->tumDegiskenleriSil();
    for (const TextDegisken& d : f->degiskenler)
        view_->degiskenEkle(d.ad, d.deger);
    view_->setGirisTartiFisiFormati(f->girisTartiFisiFormati);
    view_->setCikisTartiFisiFormati(f->cikisTartiFisiFormati);
}

// ---------------------------------------------------------------------------
// Pages into the working copies

std::shared_ptr<YaziciSecenekleri> DalmoraPresenter::viewDanYaziciSecenekleriGetir()
{
    // Writes the page into the global instance and returns it; callers compare it with the loaded
    // yaziciSecenekleri.
    std::shared_ptr<YaziciSecenekleri> s = YaziciSecenekleri::getInstance();
    const Printer* eskiFis = s->fisYazicisi().get();
    const Printer* eskiRapor = s->raporYazicisi().get();
    s->setFisYazicisi(etikettenYazici(view_->fisYazicisi()));
    s->setRaporYazicisi(etikettenYazici(view_->raporYazicisi()));
    // A printer of a new kind gets the port and the paper length in force.
    const bool yeniYazici = s->fisYazicisi().get() != eskiFis || s->raporYazicisi().get() != eskiRapor;
    const std::string port = view_->epsonPort();
    // An empty page value keeps the stored port. Example: page LPT2 while PORT_LPT1 is stored sets
    // PORT_LPT2.
    if (!port.empty() && portMetni(s->epsonPort()) != port)
        s->setEpsonPort(metindenPort(port));
    else if (yeniYazici)
        s->setEpsonPort(s->epsonPort());
    const std::string kagit = view_->epsonKagitBoyu();
    if (!kagit.empty() && s->epsonKagitBoyu() != kagit)
        s->setEpsonKagitBoyu(kagit);
    else if (yeniYazici)
        s->setEpsonKagitBoyu(s->epsonKagitBoyu());
    return s;
}

std::shared_ptr<IndikatorSecenekleri> DalmoraPresenter::viewDanIndikatorSecenekleriGetir()
{
    // Only the search settings come from the page; the indicator list itself is not read back.
    std::shared_ptr<IndikatorSecenekleri> s = IndikatorSecenekleri::getInstance();
    s->setSurekliAra(view_->surekliIndikatorAra());
    s->setAranmayacakAdresler(view_->indikatorAranmayacakAdresler());
    return s;
}

std::shared_ptr<FisBaslik> DalmoraPresenter::viewDanFisBaslikGetir()
{
    // All header lines are rebuilt from the page rows, replacing the ones the instance held.
    std::shared_ptr<FisBaslik> b = FisBaslik::getInstance();
    std::vector<Satir> satirlar;
    for (const auto& [text, genis, dar] : view_->satirlar())
        satirlar.emplace_back(text, genis, dar);
    b->setSatirlar(std::move(satirlar));
    return b;
}

std::shared_ptr<FisFormat> DalmoraPresenter::viewDanFisFormatGetir()
{
    // Only the two templates come from the page; the variables are shown but not read back.
    std::shared_ptr<FisFormat> f = FisFormat::getInstance();
    f->girisTartiFisiFormati = view_->girisTartiFisiFormati();
    f->cikisTartiFisiFormati = view_->cikisTartiFisiFormati();
    return f;
}

TartiKacirmaKontrol DalmoraPresenter::viewDanTartiKacirmaKontrolGetir()
{
    // The page value is taken as a raw integer in the current division's unit and decimal place;
    // without a division both are empty.
    std::optional<Agirlik> t = util::TAKSIMAT();
    Agirlik a = Agirlik::withoutDivision(view_->belirleyiciAgirlik(), t ? t->birim() : std::nullopt,
                                         t ? t->noktaninYeri() : std::nullopt);
    return TartiKacirmaKontrol(view_->tartiKacirmaAktif(), a);
}

// ---------------------------------------------------------------------------
// Change detection

bool DalmoraPresenter::databaseDegisti()
{
    // Flag checks come first; the comparisons at the end read the pages.
    if (kOperatorlerDegisti || databaseBilgiDegisti)
        return true;
    // An import counts only when it holds entries; an empty one is no change.
    if (importedPlakalar && !importedPlakalar->empty())
        return true;
    if (importedKodlar && !importedKodlar->empty())
        return true;
    if (sabitDaralarDegisti || tartiKacirmalarDegisti)
        return true;
    // Widening the page's int to an optional makes an unset stored number always count as changed.
    if (std::optional<std::int64_t>(view_->siradakiFisno()) != databaseBilgi.siradakiFisNo())
        return true;
    // This comparison also writes the page's header into the global instance.
    if (!(*viewDanFisBaslikGetir() == fisBaslik))
        return true;
    return !(viewDanTartiKacirmaKontrolGetir() == tartiKacirmaKontrol);
}

bool DalmoraPresenter::degistimi()
{
    if (databaseDegisti())
        return true;
    // Each viewDan call first updates its global instance from the page, then compares it with the
    // loaded copy.
    if (!(*viewDanYaziciSecenekleriGetir() == *yaziciSecenekleri))
        return true;
    if (!(*viewDanIndikatorSecenekleriGetir() == *indikatorSecenekleri))
        return true;
    return !(*viewDanFisFormatGetir() == fisFormat);
}

// ---------------------------------------------------------------------------
// Save

CiftTarti DalmoraPresenter::denemeTartisi() const
{
    // Builds a sample two-part weighing with every code field filled, for trying the ticket
    // templates; the weights are raw 10000 and 20000 in the division's unit.
    std::optional<Agirlik> t = util::TAKSIMAT();
    auto agirlik = [&](std::int64_t deger) {
        return Agirlik::withoutDivision(deger, t ? t->birim() : std::nullopt, t ? t->noktaninYeri() : std::nullopt);
    };
    std::vector<Kod> kodlar;
    for (int n = 1; n <= KodAlan::MAX_SAY; ++n) {
        // Example: with 2 stored fields, fields 1 and 2 are used as stored, and 3 up to MAX_SAY
        // get new fields named Code Field 3 and so on.
        KodAlan alan = n <= static_cast<int>(kodAlanlar.size()) ? kodAlanlar[static_cast<std::size_t>(n - 1)]
                                                                 : KodAlan(n, format(_("Code Field %d"), n));
        kodlar.emplace_back(alan, format(_("CODE %d"), n));
    }
    const DateTime zaman = simdi();
    TekTarti birinci(agirlik(10000), zaman, 1, KOperator(_("OPERATOR 1")), TekTarti::FLAG_MANUEL);
    TekTarti ikinci(agirlik(20000), zaman, 2, KOperator(_("OPERATOR 2")), TekTarti::FLAG_MANUEL);
    // Uses the page's next number while the view exists, otherwise the stored one, or 1 when none
    // is stored.
    const std::int64_t fisNo = view_ ? view_->siradakiFisno() : databaseBilgi.siradakiFisNo().value_or(1);
    return CiftTarti(1, fisNo, Plaka(_("TRIAL")), kodlar, birinci, ikinci, std::nullopt, CiftTarti::FLAG_NORMAL);
}

// A header or template that the operator program could not print stops the save.
void DalmoraPresenter::fisFormatiSinama()
{
    std::shared_ptr<FisBaslik> baslik = viewDanFisBaslikGetir();
    std::shared_ptr<FisFormat> f = viewDanFisFormatGetir();
    // Nothing is tried when the header and templates both match the loaded copies.
    if (*baslik == fisBaslik && *f == fisFormat)
        return;
    try {
        // The printer's extra variables are passed along so that templates using them can be
        // filled.
        std::shared_ptr<Printer> yazici = viewDanYaziciSecenekleriGetir()->fisYazicisi();
        std::vector<TextDegisken> ekstra;
        if (auto* escp = dynamic_cast<const ESCPPrinter*>(yazici.get()))
            ekstra = escp->_ekstraDegiskenleriGetir();
        // An empty START is added when the printer supplies none.
        if (std::none_of(ekstra.begin(), ekstra.end(), [](const TextDegisken& d) { return d.ad == "START"; }))
            ekstra.emplace_back("START", "");
        const CiftTarti deneme = denemeTartisi();
        f->girisTartiFisiGetir(deneme, false, ekstra);
        f->cikisTartiFisiGetir(deneme, false, ekstra);
    } catch (const std::exception& e) {
        util::logException(e, "Fiş formatı sınaması");
        throw FisFormatException(_("Ticket format is not valid."));
    }
}

namespace {

// Missed-weighing records looked up by value: the save compares the working
// list with the one loaded or last saved, thousands of records each.
class KayitKumesi {
public:
    // Holds pointers into v, so v must outlive the set and must not be resized.
    explicit KayitKumesi(const std::vector<TartiKacirma>& v)
    {
        kume_.reserve(v.size());
        for (const TartiKacirma& t : v)
            kume_.emplace(anahtar(t), &t);
    }
    // The hash only narrows the search and operator== decides, so a hash collision gives no false
    // match.
    bool icinde(const TartiKacirma& t) const
    {
        auto [bas, son] = kume_.equal_range(anahtar(t));
        return std::any_of(bas, son, [&t](const auto& e) { return *e.second == t; });
    }

private:
    static std::size_t anahtar(const TartiKacirma& t)
    {
        // A missing id hashes as -1; the date text, operator name and state are combined in after
        // it.
        std::size_t h = std::hash<long long>()(t.id().value_or(-1));
        auto kat = [&h](std::size_t x) { h ^= x + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        kat(std::hash<std::string>()(t.tarih() ? t.tarih()->str() : std::string()));
        kat(std::hash<std::string>()(t.kOperator() ? t.kOperator()->str() : std::string()));
        kat(std::hash<int>()(t.durum()));
        return h;
    }
    std::unordered_multimap<std::size_t, const TartiKacirma*> kume_;
};

}  // namespace

// Reads the pages on this thread, then writes the database changes in one transaction on a worker
// behind the wait dialog. The working state is updated only after a commit. It returns false when
// there was no commit, and an exception of the worker reaches the caller.
bool DalmoraPresenter::kaydetVeritabani()
{
    // The pages are read here; the worker touches no window.
    const std::shared_ptr<FisBaslik> baslik = viewDanFisBaslikGetir();
    const int sayfaFisNo = view_->siradakiFisno();
    const TartiKacirmaKontrol kontrol = viewDanTartiKacirmaKontrolGetir();

    // A copy, because the worker may give records a new operator and the working list must stay
    // untouched until the commit.
    std::vector<TartiKacirma> liste = tartiKacirmalar;
    // Operators made for missed-weighing records whose operator is not in kOperatorler; they join
    // the map only after the commit.
    std::vector<KOperator> yeniOperatorler;
    // Set as the worker's last step, so false means no commit even when Cancel was not pressed.
    bool kaydedildi = false;

    auto is = [&](std::stop_token st) {
        setThreadName("Kaydetme");
        // Progress callback for long reads: once Cancel is pressed, it ends the work with
        // Durduruldu at the next step.
        auto gozcu = [&st](std::size_t) { gui::devamEt(st); };
        Database& db = Database::getInstance();
        DatabaseOturumu oturum(db);

        // What is new to the file is worked out before the write lock, so that
        // other programs keep writing meanwhile; the transaction checks again
        // only what another program added since.
        std::vector<Plaka> eklenecekPlakalar;
        Database::TabloIzi plakaIzi;
        // Recomputes from scratch: stored names go into the set first, then each imported plate
        // not yet seen is kept, so duplicates within the import are also added once.
        auto plakalariAyir = [&] {
            eklenecekPlakalar.clear();
            // The table mark is taken before the read, so a write made during the read also
            // changes it and is caught later.
            plakaIzi = db.tabloIzi(Database::Tablo::Plaka);
            const std::vector<Plaka> kayitli = db.getAll_Plaka(gozcu);
            std::unordered_set<std::string_view> adlar;
            adlar.reserve(kayitli.size() + importedPlakalar->size());
            for (const Plaka& p : kayitli)
                adlar.insert(p.ad());
            for (const Plaka& p : *importedPlakalar)
                if (adlar.insert(p.ad()).second)
                    eklenecekPlakalar.push_back(p);
        };
        std::vector<std::vector<Kod>> eklenecekKodlar;
        Database::TabloIzi kodIzi;
        auto kodlariAyir = [&] {
            // Only as many import lists as there are code fields are used.
            eklenecekKodlar.assign(std::min(kodAlanlar.size(), importedKodlar->size()), {});
            kodIzi = db.tabloIzi(Database::Tablo::Kod);
            for (std::size_t i = 0; i < eklenecekKodlar.size(); ++i) {
                const std::vector<Kod> kayitli = db.getAll_Kod(kodAlanlar[i], gozcu);
                std::unordered_set<std::string> adlar;
                for (const Kod& k : kayitli)
                    adlar.insert(k.str());
                for (Kod k : (*importedKodlar)[i]) {
                    // Each imported code is bound to field i, and names are compared within that
                    // field only.
                    k.setKodAlan(kodAlanlar[i]);
                    if (adlar.insert(k.str()).second)
                        eklenecekKodlar[i].push_back(std::move(k));
                }
            }
        };
        if (importedPlakalar)
            plakalariAyir();
        if (importedKodlar)
            kodlariAyir();
        // The stored single weighings the constant tares may reuse, by hash.
        std::vector<SabitDara> degisen, eklenen;
        Database::TekTartiDizini tekTartilar;
        if (sabitDaralarDegisti) {
            for (const auto& [plaka, s] : degisenSabitDaralar)
                degisen.push_back(s);
            for (const auto& [plaka, s] : eklenenSabitDaralar)
                eklenen.push_back(s);
            // Both lists are read before the write lock, like the imports.
            db.tekTartiDiziniOku(tekTartilar, degisen, gozcu);
            db.tekTartiDiziniOku(tekTartilar, eklenen, gozcu);
        }

        // Its pages kept in memory to the commit, so that readers are not shut out before it.
        DatabaseIslemi islem(db, Database::Erisim::TopluYazma);

        // Operators: stored rows that differ are updated, new names inserted; none is deleted.
        if (kOperatorlerDegisti) {
            // The first pass updates stored rows that differ; the second read collects names, so
            // that only names absent from storage are inserted.
            for (const KOperator& kayitli : db.getAll_KOperator()) {
                auto it = kOperatorler.find(kayitli.str());
                if (it != kOperatorler.end() && !(it->second == kayitli))
                    db.update_KOperator(it->second);
            }
            std::set<std::string> adlar;
            for (const KOperator& kayitli : db.getAll_KOperator())
                adlar.insert(kayitli.str());
            for (const auto& [ad, op] : kOperatorler)
                if (!adlar.count(ad))
                    db.insert_KOperator(op);
        }

        // The header is replaced whole, deleted and then inserted, on every save.
        db.deleteAll_FisBaslik();
        db.insert_FisBaslik(*baslik);

        // The next ticket number: the page's when it was changed here, else the stored one,
        // so that numbers the operator program issued since the load stay.
        DatabaseBilgi bilgi = databaseBilgi;
        // Example: loaded 120, page 120, operator program has since reached 125: the stored 125
        // stays. If the page is set to 200, then 200 is written.
        if (std::optional<std::int64_t>(sayfaFisNo) != databaseBilgi.siradakiFisNo())
            bilgi.setSiradakiFisNo(sayfaFisNo);
        else
            bilgi.setSiradakiFisNo(db.get_DatabaseBilgi().siradakiFisNo());
        db.update_DatabaseBilgi(bilgi);

        if (importedPlakalar) {
            // A plate another program stored since the reading is not added twice.
            if (db.tabloIzi(Database::Tablo::Plaka) != plakaIzi)
                plakalariAyir();
            // Chunks of 4096 let Cancel be checked between inserts. Example: 10000 plates go in as
            // 4096, 4096 and 1808.
            constexpr std::size_t PARCA = 4096;
            for (std::size_t i = 0; i < eklenecekPlakalar.size(); i += PARCA) {
                gui::devamEt(st);
                db.insertAll_Plaka(
                    std::span(eklenecekPlakalar).subspan(i, std::min(PARCA, eklenecekPlakalar.size() - i)));
            }
        }

        if (importedKodlar) {
            if (db.tabloIzi(Database::Tablo::Kod) != kodIzi)
                kodlariAyir();
            // Codes go in one at a time, with a Cancel check before each.
            for (const std::vector<Kod>& alan : eklenecekKodlar)
                for (const Kod& k : alan) {
                    gui::devamEt(st);
                    db.insert_Kod(k);
                }
        }

        // Constant tares, each placed by what is stored now.
        if (sabitDaralarDegisti) {
            // Passes true for changed tares and sabitDaralarUzerineYaz for new ones; the tares
            // both calls return are handed together to util::tartiKacirmaSabitDaraSil.
            std::vector<SabitDara> yerineKonan = db.sabitDaralariYaz(degisen, true, gozcu, &tekTartilar);
            std::vector<SabitDara> digerleri =
                db.sabitDaralariYaz(eklenen, sabitDaralarUzerineYaz, gozcu, &tekTartilar);
            yerineKonan.insert(yerineKonan.end(), digerleri.begin(), digerleri.end());
            util::tartiKacirmaSabitDaraSil(db, yerineKonan);
        }

        // The control is written on every save, changed or not.
        db.update_TartiKacirmaKontrol(kontrol);

        // Missed-weighing records: only what changed here; records the operator program
        // stored or deleted since the load stay as it left them.
        if (tartiKacirmalarDegisti) {
            // Stored records missing from the edited list are deleted, and edited records missing
            // from the snapshot are inserted. Example: snapshot {A,B} and edited {B,C} delete A
            // and insert C.
            const KayitKumesi simdiki(liste), kaydedilen(kaydedilenTartiKacirmalar);
            for (const TartiKacirma& t : kaydedilenTartiKacirmalar)
                if (!simdiki.icinde(t))
                    db.delete_TartiKacirma(t);
            for (TartiKacirma& t : liste) {
                if (kaydedilen.icinde(t))
                    continue;
                gui::devamEt(st);
                // A record whose operator is not in kOperatorler gets a copy of that operator
                // marked deleted, so it shows on no operator list.
                if (t.kOperator() && !kOperatorler.count(t.kOperator()->str())) {
                    KOperator op = *t.kOperator();
                    op.setSilindi(true);
                    t.setKOperator(op);
                    yeniOperatorler.push_back(op);
                }
                db.insert_TartiKacirma(t);
            }
        }

        // Last Cancel check; once committed, the save counts whatever is pressed afterwards.
        gui::devamEt(st);
        islem.commit();
        kaydedildi = true;
    };
    // A Cancel ends the save before its commit and keeps everything as it was;
    // once committed, the working state catches up whatever was pressed.
    const gui::ArkaPlanSonu son = gui::arkaPlanda(*view_, _("Saving. Please wait..."), is);
    // Without a commit the working state is unchanged, so the same changes can be saved again.
    if (!kaydedildi) {
        if (son == gui::ArkaPlanSonu::Iptal)
            logInfo("Kaydetme iptal edildi");
        return false;
    }

    // The working state catches up with what is stored.
    kOperatorlerDegisti = databaseBilgiDegisti = sabitDaralarDegisti = tartiKacirmalarDegisti = false;
    importedPlakalar.reset();
    importedKodlar.reset();
    // Saved tares join the loaded map, replacing any entry with the same plate.
    for (auto* harita : {&degisenSabitDaralar, &eklenenSabitDaralar})
        for (const auto& [plaka, s] : *harita)
            sabitDaralar.insert_or_assign(plaka, s);
    degisenSabitDaralar.clear();
    eklenenSabitDaralar.clear();
    sabitDaralarUzerineYaz = false;
    // try_emplace leaves an existing entry with the same name untouched.
    for (const KOperator& op : yeniOperatorler)
        kOperatorler.try_emplace(op.str(), op);
    tartiKacirmalar = liste;
    kaydedilenTartiKacirmalar = liste;
    tartiKacirmaKontrol = kontrol;
    fisBaslik = *baslik->kopyala();
    // The page's number becomes the loaded one, so it no longer counts as changed.
    databaseBilgi.setSiradakiFisNo(sayfaFisNo);
    return true;
}

// Order: template test, database (which may be cancelled), config file, then ticket format file. A
// failure in a later step leaves the earlier ones written.
bool DalmoraPresenter::kaydet()
{
    logInfo("Ayarlar kaydediliyor");
    fisFormatiSinama();
    if (!kaydetVeritabani())
        return false;

    ZozereConfig& cfg = ZozereConfig::getInstance();
    std::shared_ptr<YaziciSecenekleri> yazici = viewDanYaziciSecenekleriGetir();
    std::shared_ptr<IndikatorSecenekleri> indikator = viewDanIndikatorSecenekleriGetir();
    yazici->cfgYeKaydet(cfg);
    indikator->cfgYeKaydet(cfg);
    cfg.kaydet();
    // Copies of what was written become the new baseline for change detection.
    yaziciSecenekleri = yazici->kopyala();
    indikatorSecenekleri = indikator->kopyala();

    std::shared_ptr<FisFormat> f = viewDanFisFormatGetir();
    f->dosyayaKaydet();
    fisFormat = f->kopyala();
    logInfo("Ayarlar kaydedildi");
    return true;
}

void DalmoraPresenter::ayarlariKaydet()
{
    // Saves without asking when anything differs; errors are reported on the view, not thrown.
    if (!view_ || bitti_)
        return;
    try {
        if (degistimi())
            kaydet();
    } catch (const std::exception& e) {
        reportError(*view_, e);
    }
}

// True means the caller may go on: nothing changed, the user answered No, or the save finished.
// Cancel on the question, an error, or a cancelled save gives false.
bool DalmoraPresenter::onceKaydet(bool (DalmoraPresenter::*degisti)(), const std::string& soru)
{
    try {
        if (!(this->*degisti)())
            return true;
        std::optional<bool> cevap = view_->showYesNoCancel(soru);
        if (!cevap)
            return false;
        // A save cancelled on its please-wait dialog goes no further either.
        return !*cevap || kaydet();
    } catch (const std::exception& e) {
        reportError(*view_, e);
        return false;
    }
}

void DalmoraPresenter::close()
{
    if (!view_ || bitti_)
        return;
    if (!onceKaydet(&DalmoraPresenter::degistimi, _("Do you want to save the changes?")))
        return;
    bitti_ = true;
    // view_ is cleared before stop, so window() and ayarlariKaydet treat the run as over while it
    // stops.
    IDalmoraView* v = view_;
    view_ = nullptr;
    v->stop();
}

void DalmoraPresenter::hakkindaGoster()
{
    std::function<void(Presenter&)> h;
    {
        std::lock_guard lock(hookMutex());
        h = hakkindaFonksiyonu();
    }
    // With no hook set, nothing is shown.
    if (h)
        h(*this);
}

void DalmoraPresenter::klavuzGoster()
{
    if (!view_)
        return;
    zozere::klavuzGoster(Klavuz::Kurulum, [this](const std::string& mesaj) {
        // Checked again because the view may be gone by the time the message arrives.
        if (view_)
            view_->showError(mesaj);
    });
}

// ---------------------------------------------------------------------------
// Page 0, Database

void DalmoraPresenter::kodDuzenle() { KodDuzenlePresenter kod(*this, kodAlanlar); }

// Offers each weighing with the entered ticket number in turn and stops at the first whose edit
// dialog reports a result.
void DalmoraPresenter::tartiDuzenle()
{
    TartiDuzenleFisNoSorPresenter sor(*this);
    if (!sor.result())
        return;
    std::vector<std::int64_t> idler;
    try {
        DatabaseOturumu oturum;
        // The session is closed before any edit dialog opens.
        idler = oturum->get_CiftTartiIdsFisNoIle(sor.fisno);
    } catch (const std::exception& e) {
        reportError(*view_, e);
        return;
    }
    if (idler.empty()) {
        view_->showError(FISNO_TARTI_YOK);
        return;
    }
    // Ticket numbers repeat after they wrap: each weighing of the number in turn.
    for (std::int64_t id : idler) {
        TartiDuzenlePresenter duzenle(*this, kodAlanlar, id);
        if (duzenle.result())
            break;
    }
}

// ---------------------------------------------------------------------------
// Page 1, Operators

void DalmoraPresenter::operatorEkle()
{
    OperatorEklePresenter ekle(*this);
    if (!ekle.result())
        return;
    // An existing name is replaced, including an operator marked deleted, which shows again.
    kOperatorler.insert_or_assign(ekle.kOperator.str(), ekle.kOperator);
    operatorleriGuncelle();
    kOperatorlerDegisti = true;
}

void DalmoraPresenter::operatorSil(std::optional<int> i)
{
    std::vector<KOperator*> liste = silinmemisOperatorler();
    // i indexes the sorted list of non-deleted operators, the same order as the page rows.
    if (!i || *i < 0 || *i >= static_cast<int>(liste.size())) {
        view_->showError(_("Please select an operator."));
        return;
    }
    // Only the flag is set; the save updates the stored row and never removes it.
    liste[static_cast<std::size_t>(*i)]->setSilindi(true);
    operatorleriGuncelle();
    kOperatorlerDegisti = true;
}

void DalmoraPresenter::tumOperatorleriSil()
{
    std::vector<KOperator*> liste = silinmemisOperatorler();
    if (liste.empty())
        return;
    for (KOperator* op : liste)
        op->setSilindi(true);
    operatorleriGuncelle();
    kOperatorlerDegisti = true;
}

void DalmoraPresenter::operatorSifreDegistir(std::optional<int> i)
{
    std::vector<KOperator*> liste = silinmemisOperatorler();
    if (!i || *i < 0 || *i >= static_cast<int>(liste.size())) {
        view_->showError(_("Please select an operator."));
        return;
    }
    KOperator* op = liste[static_cast<std::size_t>(*i)];
    SifreDegistirPresenter sifre(*this, *op);
    if (!sifre.result())
        return;
    // Only the checksum of the new password is kept.
    op->setSifre(util::u_checksum(sifre.sifre));
    kOperatorlerDegisti = true;
}

void DalmoraPresenter::operatorDuzenle(std::optional<int> i)
{
    std::vector<KOperator*> liste = silinmemisOperatorler();
    if (!i || *i < 0 || *i >= static_cast<int>(liste.size())) {
        view_->showError(_("Please select an operator."));
        return;
    }
    OperatorDuzenlePresenter duzenle(*this, *liste[static_cast<std::size_t>(*i)]);
    if (!duzenle.result())
        return;
    operatorleriGuncelle();
    kOperatorlerDegisti = true;
}

// ---------------------------------------------------------------------------
// Pages 2 and 3, Header and Administrator Password

void DalmoraPresenter::satirEkle()
{
    // Counts the rows on the page, and as a side effect writes them into the global header.
    if (viewDanFisBaslikGetir()->satirlar().size() < static_cast<std::size_t>(FisBaslik::MAX_SATIR)) {
        view_->satirEkle({}, false, false);
        view_->baslikOdakla();
    }
}

void DalmoraPresenter::satirSil()
{
    // At MIN_SATIR rows or fewer, nothing is removed.
    if (view_->satirlar().size() > static_cast<std::size_t>(FisBaslik::MIN_SATIR)) {
        view_->satirSil();
        view_->baslikOdakla();
    }
}

void DalmoraPresenter::yoneticiSifresiDegistir()
{
    const std::string sifre = view_->yoneticiSifresi();
    if (sifre != view_->yoneticiSifresiTekrar()) {
        view_->showError(_("You entered two different passwords."));
        return;
    }
    // Only the working copy changes; databaseBilgiDegisti carries it to the next save.
    databaseBilgi.setYoneticiSifresi(util::u_checksum(sifre));
    databaseBilgiDegisti = true;
    view_->setYoneticiSifresi({});
    view_->setYoneticiSifresiTekrar({});
}

// ---------------------------------------------------------------------------
// Page 5, Cancel Weighing: each command asks, then writes in one transaction.

void DalmoraPresenter::tartiIptalEt()
{
    // An unreadable number is refused before any database access.
    std::optional<long long> no = tamSayiOku(view_->hafizaNo(), true);
    if (!no) {
        view_->showError(_("Memory number is not valid. Please enter a number."));
        return;
    }
    const std::string yok = format(_("There is not any weighing with memory number %d."), *no);
    Database& db = Database::getInstance();
    std::optional<CiftTarti> c;
    try {
        // The first read has its own session, closed before the question is asked.
        DatabaseOturumu oturum(db);
        c = db.get_CiftTarti(*no);
    } catch (const std::exception& e) {
        reportError(*view_, e);
        return;
    }
    if (!c || c->silinmis()) {
        view_->showError(yok);
        return;
    }
    if (!view_->showYesNo(_("Are you sure you want to cancel weighing?")))
        return;
    bool bulundu = false;
    try {
        DatabaseOturumu oturum(db);
        DatabaseIslemi islem(db);
        // Read again: the operator program may have changed it while the question was open.
        c = db.get_CiftTarti(*no);
        bulundu = c && !c->silinmis();
        if (bulundu) {
            // A pending first weighing leaves the pending set before it is flagged cancelled.
            if (c->bekleyen())
                db.bekleyenSil(*c);
            // Cancelling flags the row; it is not deleted.
            c->setFlag(CiftTarti::FLAG_SILINMIS);
            db.update_CiftTarti(*c);
            // When the weighing vanished meanwhile, the transaction ends without a commit.
            islem.commit();
        }
    } catch (const std::exception& e) {
        reportError(*view_, e);
        return;
    }
    if (!bulundu) {
        view_->showError(yok);
        return;
    }
    view_->showInfo(format(_("Weighing with memory number %d is canceled."), *no));
}

namespace {

// Runs `islem` in one transaction on its own connection; false after a failure shown.
template <class F>
bool islemde(IView& view, F&& f)
{
    Database& db = Database::getInstance();
    try {
        DatabaseOturumu oturum(db);
        // Any exception before the commit is logged and shown, and the transaction is not
        // committed.
        DatabaseIslemi islem(db);
        f(db);
        islem.commit();
    } catch (const std::exception& e) {
        util::logException(e);
        view.showError(e.what());
        return false;
    }
    return true;
}

}  // namespace

void DalmoraPresenter::tumBirinciSil()
{
    if (!view_->showYesNo(_("Are you sure you want to delete all first weighings?")))
        return;
    bool tamam = islemde(*view_, [](Database& db) {
        // Every pending weighing leaves the pending set and is flagged cancelled within the same
        // transaction.
        for (CiftTarti& c : db.bekleyenCiftTartilariGetir()) {
            db.bekleyenSil(c);
            c.setFlag(CiftTarti::FLAG_SILINMIS);
            db.update_CiftTarti(c);
        }
    });
    if (tamam)
        view_->showInfo(_("All first weighings are deleted."));
}

void DalmoraPresenter::tumTamamlanmisSil()
{
    if (!view_->showYesNo(_("Are you sure you want to cancel all complete weighings?")))
        return;
    if (islemde(*view_, [](Database& db) { db.tamamlanmisTartilariSil(); }))
        view_->showInfo(_("All complete weighings are canceled."));
}

void DalmoraPresenter::tumSil()
{
    if (!view_->showYesNo(_("Are you sure you want to delete all weighings?")))
        return;
    if (!islemde(*view_, [](Database& db) { db.tumTartilariSil(); }))
        return;
    view_->showInfo(_("All weighings are deleted."));
    // Only the count is reset; the creation date on the page stays.
    girisCikisTartiSayisi = 0;
    veritabaniGuncelle();
}

// ---------------------------------------------------------------------------
// Page 6, Unsaved Weighings

void DalmoraPresenter::tumSupheliDurumlariSil()
{
    if (tartiKacirmalar.empty())
        return;
    // Takes the control from the page first, so the redisplay keeps the user's unsaved entries
    // instead of the loaded ones.
    tartiKacirmaKontrol = viewDanTartiKacirmaKontrolGetir();
    // Clears the working list only; the save deletes each snapshot record that the list no longer
    // holds.
    tartiKacirmalar.clear();
    tartiKacirmaGuncelle();
    tartiKacirmalarDegisti = true;
}

void DalmoraPresenter::supheliDurumGoster(std::optional<int> i)
{
    // Page rows map one to one onto tartiKacirmalar in its sorted order.
    if (!i || *i < 0 || *i >= static_cast<int>(tartiKacirmalar.size())) {
        view_->showError(_("Please select a suspicious circumstance."));
        return;
    }
    TartiKacirmaBilgiPresenter bilgi(*this, tartiKacirmalar[static_cast<std::size_t>(*i)]);
}

}  // namespace zozere
