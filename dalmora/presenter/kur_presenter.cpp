/*
 * Runs the setup wizard that makes a new installation, takes over one found in the data folder, or
 * imports a database and an options file. The constructor checks that the data folder can be
 * written, removes leftovers, links the pages and runs the view until it ends. sayfaDegisti
 * re-links a page's next step from the current choices and three flags, whether the indicator
 * page, the administrator password page or the code fields page is still needed; sonrakiSayfaGetir
 * turns those flags into the next page. sayfaDegistir decides whether a page may be left, checks
 * its input and runs kurulumuBitir before page 5. Links live in sonraki_ and onceki_ and are
 * mirrored to the view only through baglantiKur.
 */
#include "dalmora/presenter/kur_presenter.h"

#include <mutex>
#include <system_error>

#include "dalmora/presenter/kur_dosya.h"
#include "model/database.h"
#include "model/indikator.h"
#include "model/kurulum.h"
#include "model/log.h"
#include "model/printer.h"
#include "model/secenekler.h"
#include "model/util.h"
#include "model/zozereapp.h"

namespace zozere {

namespace fs = std::filesystem;

namespace {

// The replaceable write test is process-wide and read only under this mutex.
std::mutex& sinamaMutex()
{
    static std::mutex m;
    return m;
}

KurPresenter::YazmaSinamasi& sinamaSlot()
{
    static KurPresenter::YazmaSinamasi s;
    return s;
}

bool klasorYazilabilir(const fs::path& klasor)
{
    KurPresenter::YazmaSinamasi s;
    {
        std::lock_guard l(sinamaMutex());
        // Copied under the lock so the test runs without holding it; a test that calls
        // setYazmaSinamasi would otherwise deadlock.
        s = sinamaSlot();
    }
    // An empty function converts to false, which selects the real create-and-remove test.
    return s ? s(klasor) : kur::yazilabilir(klasor);
}

// Searched in this order; for databases the first file that exists decides, even when it cannot be
// opened.
constexpr const char* DB_ADLARI[] = {Database::FILE_BASE, "zozere_veritabani", "zozere", "arac_tarti_veritabani"};
constexpr const char* CFG_ADLARI[] = {ZozereConfig::FILE_BASE, "zozere_secenekler", "arac_tarti_secenekler"};

}  // namespace

// Returns the previous function so a test can put it back.
KurPresenter::YazmaSinamasi KurPresenter::setYazmaSinamasi(YazmaSinamasi sinama)
{
    std::lock_guard l(sinamaMutex());
    YazmaSinamasi eski = std::move(sinamaSlot());
    sinamaSlot() = std::move(sinama);
    return eski;
}

KurPresenter::KurPresenter() : taksimat_(Indikator::DEFAULT_TAKSIMAT())
{
    const std::string programIsmi = ZozereApp::getInstance().programIsmi();
    view_ = KurViewFactory::make(*this, programIsmi);

    std::error_code ec;
    const fs::path dir = Database::DIR();
    // Tested only when the folder exists; a missing one is created later by geciciVeritabaniYolu.
    // On failure nothing else is built, arama_ included, which indikatorAraniyor allows for.
    if (fs::exists(dir, ec) && !klasorYazilabilir(dir)) {
        logError("Veri klasörüne yazılamıyor: " + dir.string());
        view_->showError(_("You do not have write access to the data folder of the software."));
        view_->stop();
        view_ = nullptr;
        result_ = false;
        return;
    }

    // Cleanup runs only after writing is known to work.
    kur::artiklariTemizle();
    arama_ = std::make_unique<IndikatorArama>(*view_, *view_);
    indikatorSecenekleri_ = IndikatorSecenekleri::getInstance();
    yaziciSecenekleri_ = YaziciSecenekleri::getInstance();
    // Needs yaziciSecenekleri_ set on the line above.
    fisFormatiYenile();

    // Every page starts with no link; the pairs give 0→1→2→3→4→5, 7→8→9→10→5 and 6→5, and page 5
    // gets no back link.
    sonraki_.fill(IKurView::YOK);
    onceki_.fill(IKurView::YOK);
    for (auto [s, n] : {std::pair{SAYFA0, SAYFA1}, {SAYFA1, SAYFA2}, {SAYFA2, SAYFA3}, {SAYFA3, SAYFA4},
                        {SAYFA4, SAYFA5}, {SAYFA7, SAYFA8}, {SAYFA8, SAYFA9}, {SAYFA9, SAYFA10},
                        {SAYFA10, SAYFA5}, {SAYFA6, SAYFA5}})
        baglantiKur(s, n);
    // Pages 7 and 6 get their back links here, before pages 1 and 0 are linked forward to them.
    onceki_[SAYFA7] = SAYFA1;
    view_->setOnceki(SAYFA7, SAYFA1);
    onceki_[SAYFA6] = SAYFA0;
    view_->setOnceki(SAYFA6, SAYFA0);
    view_->setHosgeldin(
        format(_("Welcome to the %s Setup Wizard. This wizard will guide you through setup."), programIsmi));

    // Must follow the default links because it relinks page 0 to 1 or 6.
    varOlanKurulumuKontrolEt();
    initKodAlanlar();

    // Blocks until the wizard ends; result_ is true only when the view reports it finished.
    view_->start();
    result_ = view_->finished();
    view_->stop();
    view_ = nullptr;
}

KurPresenter::~KurPresenter()
{
    arama_.reset();
    // Closes the imported database before its private copy and journal are removed.
    importedDbBirak();
    // The password bytes are overwritten before the string is freed.
    std::fill(yoneticiSifresi_.begin(), yoneticiSifresi_.end(), '\0');
}

wxWindow* KurPresenter::window() const { return view_ ? view_->window() : nullptr; }

bool KurPresenter::indikatorAraniyor() const { return arama_ && arama_->indikatorAraniyor(); }

void KurPresenter::baglantiKur(int sayfa, int yeni)
{
    sonraki_[static_cast<std::size_t>(sayfa)] = yeni;
    view_->setSonraki(sayfa, yeni);
    // The last page has no way back.
    if (yeni != IKurView::YOK && yeni != SAYFA5) {
        onceki_[static_cast<std::size_t>(yeni)] = sayfa;
        view_->setOnceki(yeni, sayfa);
    }
}

// First missing step wins: after page 6 with options found and no database, the indicator flag is
// false and the others true, so page 3.
int KurPresenter::sonrakiSayfaGetir() const
{
    if (indikatorEksik_)
        return SAYFA2;
    if (yoneticiSifresiEksik_)
        return SAYFA3;
    if (kodAlanlarEksik_)
        return SAYFA4;
    return SAYFA5;
}

// A found database counts only if it opens; options only if cfgKontrol accepts them, otherwise the
// next name is tried; the receipt format is read from its fixed path and dropped on any error.
void KurPresenter::varOlanKurulumuKontrolEt()
{
    const fs::path dir = Database::DIR();
    for (const char* ad : DB_ADLARI) {
        fs::path yol = dir / (std::string(ad) + Database::FILE_EXT);
        std::error_code ec;
        if (!fs::exists(yol, ec))
            continue;
        try {
            auto db = std::make_unique<SQLiteDatabase>(yol);
            db->connect();
            db->close();
            mevcutDb_ = std::move(db);
            mevcutDbYolu_ = yol;
            logInfo("Kurulum veritabanı bulundu: " + yol.string());
        } catch (const std::exception& e) {
            util::logException(e, "Bulunan veritabanı açılamadı");
        }
        break;  // the first existing file decides
    }
    for (const char* ad : CFG_ADLARI) {
        fs::path yol = dir / (std::string(ad) + ZozereConfig::FILE_EXT);
        std::error_code ec;
        if (!fs::exists(yol, ec))
            continue;
        try {
            auto cfg = std::make_unique<ZozereConfig>(yol);
            if (auto s = util::cfgKontrol(*cfg)) {
                mevcutIndikatorSecenekleri_ = s->first;
                mevcutYaziciSecenekleri_ = s->second;
                mevcutCfg_ = std::move(cfg);
                logInfo("Kurulum seçenekleri bulundu: " + yol.string());
                break;
            }
        } catch (const std::exception& e) {
            util::logException(e, "Bulunan seçenekler okunamadı");
        }
    }
    try {
        mevcutFisFormat_ = FisFormat::dosyadanGetir(FisFormat::PATH());
    } catch (const std::exception& e) {
        util::logException(e, "Bulunan fiş formatı okunamadı");
        mevcutFisFormat_.reset();
    }
    // Any found piece sends page 0 to the take-over question on page 6; otherwise to page 1.
    baglantiKur(SAYFA0, (mevcutDb_ || mevcutCfg_ || mevcutFisFormat_) ? SAYFA6 : SAYFA1);
}

void KurPresenter::initKodAlanlar() { view_->initKodAlanlar(KodAlan::MAX, KodAlan::MAX_SAY, KodAlan::defaultList()); }

// True only with an options file accepted on page 10, page 1 not set to a new installation and
// page 9 answered yes.
bool KurPresenter::secenekAlinir() const
{
    if (!view_ || !importedCfg_)
        return false;
    // A found installation taken over writes its own.
    if ((mevcutDb_ || mevcutCfg_ || mevcutFisFormat_) && view_->sayfa6Evet())
        return false;
    return !view_->sayfa1Yeni() && view_->sayfa9Evet();
}

std::shared_ptr<IndikatorSecenekleri> KurPresenter::indikatorSecenekleri() const
{
    // Imported indicator options apply only while page 10's indicator box is ticked; otherwise the
    // wizard's own, which page 2 fills.
    if (alinanIndikatorSecenekleri_ && secenekAlinir() && view_->sayfa10IndikatorSecenekleri())
        return alinanIndikatorSecenekleri_;
    return indikatorSecenekleri_;
}

std::shared_ptr<YaziciSecenekleri> KurPresenter::yaziciSecenekleri() const
{
    if (alinanYaziciSecenekleri_ && secenekAlinir() && view_->sayfa10YaziciSecenekleri())
        return alinanYaziciSecenekleri_;
    return yaziciSecenekleri_;
}

// Default entry and exit receipt formats come from the receipt printer of whichever printer
// options apply now; without one, a default FisFormat.
void KurPresenter::fisFormatiYenile()
{
    std::shared_ptr<YaziciSecenekleri> yaz = yaziciSecenekleri();
    std::shared_ptr<Printer> p = yaz ? yaz->fisYazicisi() : nullptr;
    if (p)
        fisFormat_ = FisFormat(p->getDefaultGirisTartiFisFormati(), p->getDefaultCikisTartiFisFormati());
    else
        fisFormat_ = FisFormat();
}

// --- routing ---

void KurPresenter::sayfaDegisti(int sayfa, bool ileri)
{
    switch (sayfa) {
    case SAYFA1:
        sayfa1Degisti();
        break;
    case SAYFA2:
        if (ileri)
            indikatorAra();
        // Page 2 is being shown, so it is no longer counted as missing.
        indikatorEksik_ = false;
        baglantiKur(SAYFA2, sonrakiSayfaGetir());
        break;
    case SAYFA3:
        // Reaching page 3 means page 2 was already passed.
        indikatorEksik_ = false;
        yoneticiSifresiEksik_ = false;
        baglantiKur(SAYFA3, sonrakiSayfaGetir());
        break;
    case SAYFA6:
        sayfa6Degisti();
        break;
    case SAYFA7:
        sayfa7Degisti();
        break;
    case SAYFA9:
        sayfa9Degisti();
        break;
    case SAYFA10:
        sayfa10Degisti();
        break;
    default:
        break;
    }
}

void KurPresenter::sayfa1Degisti()
{
    if (view_->sayfa1Yeni()) {
        // A new installation needs all three, so page 1 leads to page 2.
        indikatorEksik_ = yoneticiSifresiEksik_ = kodAlanlarEksik_ = true;
        baglantiKur(SAYFA1, sonrakiSayfaGetir());
    } else {
        baglantiKur(SAYFA1, SAYFA7);
    }
}

void KurPresenter::sayfa6Degisti()
{
    if (view_->sayfa6Evet()) {
        // Taking over needs the indicator page only when no options were found, and the password
        // and code fields only when no database was found.
        indikatorEksik_ = !mevcutCfg_;
        yoneticiSifresiEksik_ = kodAlanlarEksik_ = !mevcutDb_;
        baglantiKur(SAYFA6, sonrakiSayfaGetir());
    } else {
        baglantiKur(SAYFA6, SAYFA1);
    }
}

void KurPresenter::sayfa7Degisti() { baglantiKur(SAYFA7, view_->sayfa7Evet() ? SAYFA8 : SAYFA9); }

void KurPresenter::eksikleriAyarla()
{
    // Importing a database: page 8 tells which of the password and code fields to take from it;
    // without import both must be entered.
    if (view_->sayfa7Evet()) {
        Sayfa8Secimi s = view_->sayfa8Secimi();
        yoneticiSifresiEksik_ = !s.yoneticiSifresi;
        kodAlanlarEksik_ = !s.kodAlanlar;
    } else {
        yoneticiSifresiEksik_ = kodAlanlarEksik_ = true;
    }
}

void KurPresenter::sayfa9Degisti()
{
    if (view_->sayfa9Evet()) {
        baglantiKur(SAYFA9, SAYFA10);
        return;
    }
    // No options file is imported, so the indicators must be chosen on page 2.
    indikatorEksik_ = true;
    eksikleriAyarla();
    baglantiKur(SAYFA9, sonrakiSayfaGetir());
}

void KurPresenter::sayfa10Degisti()
{
    indikatorEksik_ = !view_->sayfa10IndikatorSecenekleri();
    eksikleriAyarla();
    baglantiKur(SAYFA10, sonrakiSayfaGetir());
}

// --- leaving a page ---

bool KurPresenter::sayfaDegistir(int sayfa, bool ileri)
{
    // While a search runs, page 2 cannot be left in either direction.
    if (sayfa == SAYFA2 && indikatorAraniyor())
        return false;
    // Going back never checks the page.
    if (!ileri)
        return true;
    bool gecti = true;
    switch (sayfa) {
    case SAYFA2:
        gecti = sayfa2Kontrol();
        break;
    case SAYFA3:
        gecti = sayfa3Kontrol();
        break;
    case SAYFA4:
        gecti = sayfa4Kontrol();
        break;
    case SAYFA8:
        gecti = sayfa8Kontrol();
        break;
    case SAYFA10:
        gecti = sayfa10Kontrol();
        break;
    default:
        break;
    }
    if (!gecti)
        return false;
    // Leaving any page whose next is 5, e.g. page 4, finishes the installation first, and the page
    // stays open when that fails.
    if (sayfa != SAYFA5 && sonraki(sayfa) == SAYFA5) {
        if (!kurulumuBitir())
            return false;
        // The typed password has been written (as its digest); it is not kept.
        std::fill(yoneticiSifresi_.begin(), yoneticiSifresi_.end(), '\0');
        yoneticiSifresi_.clear();
        view_->sifreleriTemizle();
    }
    return true;
}

bool KurPresenter::sayfa2Kontrol()
{
    std::vector<std::shared_ptr<Indikator>> secilen = arama_->secilenler(view_->indikatorler());
    if (secilen.empty()) {
        view_->showError(_("Select the indicators that you will use with the software."));
        return false;
    }
    // On the database import route each indicator that has a division must be compatible with the
    // database's, or with the default when the database stores none; taksimat_ is left unchanged.
    if (!view_->sayfa1Yeni() && view_->sayfa7Evet() && importedDb_) {
        std::optional<Agirlik> dbTaksimat;
        try {
            DatabaseOturumu oturum(*importedDb_);
            dbTaksimat = oturum->get_DatabaseBilgi().taksimat();
        } catch (const std::exception& e) {
            util::logException(e, "Alınan veritabanı okunamadı");
            view_->showError(_("An error occurred while connecting to the database you imported."));
            return false;
        }
        const Agirlik t = dbTaksimat.value_or(Indikator::DEFAULT_TAKSIMAT());
        for (const auto& ind : secilen) {
            std::optional<Agirlik> it = ind->taksimat();
            if (it && !it->uyumlumu(t)) {
                view_->showError(_("Indicator is not compatible with the database you imported."));
                return false;
            }
        }
    } else {
        // Otherwise the smallest division among the indicators becomes taksimat_, each one checked
        // against the smallest seen so far; with none, the default.
        std::optional<Agirlik> aday;
        for (const auto& ind : secilen) {
            std::optional<Agirlik> it = ind->taksimat();
            if (!it)
                continue;
            if (!aday) {
                aday = it;
                continue;
            }
            if (!it->uyumlumu(*aday)) {
                view_->showError(_("The indicators are not compatible with each other."));
                return false;
            }
            if (*it < *aday)
                aday = it;
        }
        taksimat_ = aday.value_or(Indikator::DEFAULT_TAKSIMAT());
    }
    // Goes into the wizard's own options, never into those read on page 10.
    indikatorSecenekleri_->indikatorler = std::move(secilen);
    return true;
}

bool KurPresenter::sayfa3Kontrol()
{
    std::string a = view_->sifre();
    std::string b = view_->sifreTekrar();
    bool ayni = a == b;
    if (ayni)
        yoneticiSifresi_ = a;
    // The local copies are overwritten whether or not they matched.
    std::fill(a.begin(), a.end(), '\0');
    std::fill(b.begin(), b.end(), '\0');
    if (!ayni) {
        view_->showError(_("You entered two different passwords."));
        return false;
    }
    return true;
}

bool KurPresenter::sayfa4Kontrol()
{
    std::vector<KodAlan> yeni;
    std::vector<std::string> satirlar = view_->kodAlanlar();
    // Each line is validated in turn, with messages numbered from 1; the first invalid line or
    // repeated name stops the check and leaves kodAlanlar_ unchanged.
    for (std::size_t i = 0; i < satirlar.size(); ++i) {
        KodAlan k(std::nullopt, satirlar[i]);
        try {
            k.validate();
        } catch (const ZozereException& e) {
            view_->showError(format(_("Code field %d is not valid: %s"), i + 1, e.message()));
            return false;
        }
        for (const KodAlan& onceki : yeni) {
            if (onceki.ad() == k.ad()) {
                view_->showError(format(_("You entered %s more than once."), k.str()));
                return false;
            }
        }
        yeni.push_back(std::move(k));
    }
    kodAlanlar_ = std::move(yeni);
    return true;
}

void KurPresenter::importedDbBirak() noexcept
{
    importedDb_.reset();
    if (importedKopya_) {
        // A temporary guard removes the copy and its journal and releases the held name.
        kur::GeciciDosya(*importedKopya_).sil();
        importedKopya_.reset();
    }
    importedDbYolu_.reset();
}

bool KurPresenter::sayfa8Kontrol()
{
    const std::string dosya = view_->sayfa8Dosya();
    if (dosya.empty()) {
        view_->showError(_("Please select a database file."));
        return false;
    }
    std::error_code ec;
    if (!fs::exists(dosya, ec)) {
        view_->showError(format(_("File does not exist: %s"), dosya));
        return false;
    }
    // The previous import is dropped first, so a failed check leaves no imported database.
    importedDbBirak();
    // The chosen file is read once, read-only and checked, into a private copy
    // that every later step reads, so the file itself never changes.
    try {
        // The guard removes the copy on any exception; birak below hands it to importedKopya_
        // while the name stays held, so cleanup skips it.
        kur::GeciciDosya kopya(kur::geciciKopyaYolu());
        SQLiteDatabase(fs::path(dosya), Database::Kip::Yabanci).yedekle(kopya.yol());
        auto db = std::make_unique<SQLiteDatabase>(kopya.yol());
        {
            // An older layout is brought up to date in the copy, so its
            // information record reads as every later step needs it.
            DatabaseOturumu oturum(*db);
            oturum->duzenKontrol();
            if (oturum->eski())
                oturum->enSonSurumeDonustur();
            // Read here so an unreadable information record rejects the file now rather than
            // later.
            oturum->get_DatabaseBilgi();
        }
        importedDb_ = std::move(db);
        importedKopya_ = kopya.yol();
        importedDbYolu_ = fs::path(dosya);
        kopya.birak();
    } catch (const std::exception& e) {
        util::logException(e, "Alınacak veritabanı geçersiz");
        view_->showError(format(_("%s is not a valid database file."), dosya));
        return false;
    }
    return true;
}

// The file is read only to be checked; the two option sets are kept and the file path is
// remembered.
bool KurPresenter::sayfa10Kontrol()
{
    const std::string dosya = view_->sayfa10Dosya();
    if (dosya.empty()) {
        view_->showError(_("Please select a program options file."));
        return false;
    }
    std::error_code ec;
    if (!fs::exists(dosya, ec)) {
        view_->showError(format(_("File does not exist: %s"), dosya));
        return false;
    }
    std::shared_ptr<IndikatorSecenekleri> ind;
    std::shared_ptr<YaziciSecenekleri> yaz;
    try {
        ZozereConfig cfg{fs::path(dosya)};
        if (!cfg.ok())
            throw std::runtime_error("seçenek dosyası okunamadı");
        ind = IndikatorSecenekleri::cfgDenGetir(cfg);
        yaz = YaziciSecenekleri::cfgDenGetir(cfg);
    } catch (const std::exception& e) {
        util::logException(e, "Alınacak seçenekler geçersiz");
        view_->showError(format(_("%s is not a valid program options file."), dosya));
        return false;
    }
    // Taking indicator options without importing a database resets the division to the default.
    if (view_->sayfa10IndikatorSecenekleri() && !view_->sayfa7Evet())
        taksimat_ = Indikator::DEFAULT_TAKSIMAT();
    // Both are kept; the boxes as they stand at the finishing choose.
    alinanIndikatorSecenekleri_ = std::move(ind);
    alinanYaziciSecenekleri_ = std::move(yaz);
    importedCfg_ = fs::path(dosya);
    return true;
}

// --- search and cancel ---

void KurPresenter::indikatorAra() { arama_->indikatorAra(); }

void KurPresenter::aramaIptal() { arama_->aramaIptal(); }

bool KurPresenter::iptalEt(int sayfa)
{
    // Cancelling is refused while a search runs and on page 5.
    if (indikatorAraniyor() || sayfa == SAYFA5)
        return false;
    return view_->showYesNo(_("Are you sure you want to end setup wizard?"));
}

}  // namespace zozere
