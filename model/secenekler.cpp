/*
 * Keeps the process-wide indicator and printer options, each behind a shared pointer guarded by
 * one file-level mutex, and turns them to and from config keys. Each options object also guards
 * its own fields with its own mutex_. Where both locks are needed, as in the indicator search
 * source, the instance mutex is taken first. Reading the config builds a fresh object and throws
 * SecenekHatasi on any missing or bad key. Saving checks every value before the first key is
 * written. Printer options push the chosen port and paper size into the printer objects they hold.
 */
#include "secenekler.h"

#include <algorithm>
#include <charconv>
#include <typeinfo>
#include <utility>

#include "comm.h"
#include "indikator.h"
#include "indikator_baykon.h"
#include "indikator_fexa.h"
#include "indikator_leon.h"
#include "printer.h"
#include "util.h"
#include "zozereapp.h"
#include "zozereexception.h"

namespace zozere {

namespace {

// Guards both instance pointers, and is also taken by the search source each time it is called.
std::mutex instanceMutex;
std::shared_ptr<IndikatorSecenekleri> indikatorInstance;
std::shared_ptr<YaziciSecenekleri> yaziciInstance;

// The indicator search reads its settings from the installed objects. They are
// read under the instance lock and never owned here, so an indicator thread is
// never the one that destroys replaced options (and their indicators).
void aramaKaynaginiKur()
{
    static std::once_flag once;
    // The source is installed on the first getInstance or setInstance call of either kind and
    // never again.
    std::call_once(once, [] {
        // The lambda captures nothing and reads the installed objects on every call, so a replaced
        // instance is seen by the next search.
        setIndikatorAramaAyarlariKaynagi([] {
            IndikatorAramaAyarlari a;
            std::lock_guard l(instanceMutex);
            if (indikatorInstance) {
                a.surekliAra = indikatorInstance->surekliAra();
                a.aranmayacakAdresler = indikatorInstance->aranmayacakAdresler();
            }
            // yaziciSeriPortu takes the printer options' own lock, which here nests inside
            // instanceMutex.
            auto port = yaziciInstance ? yaziciInstance->yaziciSeriPortu() : std::nullopt;
            if (port)
                a.yaziciPortlari.push_back(*port);
            return a;
        });
    });
}

// Compares for exact equality with each name in SerialComm::PORTS().
bool seriPortMu(const std::string& ad)
{
    const auto& ports = SerialComm::PORTS();
    return std::find(ports.begin(), ports.end(), ad) != ports.end();
}

// A missing key throws and names the section and key, so a partial file fails as a whole rather
// than falling back to defaults.
std::string oku(const ZozereConfig& cfg, const std::string& sec, const std::string& key)
{
    if (!cfg.has(sec, key))
        throw SecenekHatasi("Eksik anahtar: " + sec + "/" + key);
    return cfg.get(sec, key);
}

// Doubles '%' so that the file object keeps the text as it is.
std::string yuzdeKacis(const std::string& s)
{
    // Example: "5%" becomes "5%%". The reserve is only a first guess, since each '%' adds a byte.
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        r += c;
        if (c == '%')
            r += '%';
    }
    return r;
}

// model is checked only for FEXA. This must accept exactly the pairs that indikatorTuru returns,
// or saved options could not be read back.
std::shared_ptr<Indikator> indikatorYap(const std::string& marka, const std::string& model)
{
    if (marka == "FEXA") {
        if (model == "R310")
            return std::make_shared<FEXAR310Indikator>();
        if (model == "Q5")
            return std::make_shared<FEXAQ5Indikator>();
        throw SecenekHatasi("Bilinmeyen model: " + model);
    }
    if (marka == "Baykon")
        return std::make_shared<BaykonIndikator>();
    if (marka == "Leon")
        return std::make_shared<LeonIndikator>();
    throw SecenekHatasi("Bilinmeyen marka: " + marka);
}

// (marka, model) as the options file names the driver; model empty when it has none.
std::pair<std::string, std::string> indikatorTuru(const Indikator& ind)
{
    // The reverse of indikatorYap. A driver missing here makes cfgYeKaydet throw.
    if (dynamic_cast<const FEXAR310Indikator*>(&ind))
        return {"FEXA", "R310"};
    if (dynamic_cast<const FEXAQ5Indikator*>(&ind))
        return {"FEXA", "Q5"};
    if (dynamic_cast<const BaykonIndikator*>(&ind))
        return {"Baykon", {}};
    if (dynamic_cast<const LeonIndikator*>(&ind))
        return {"Leon", {}};
    throw SecenekHatasi("Bilinmeyen indikatör sınıfı: " + ind.str());
}

// Two nulls are equal and a single null is not. Otherwise only the dynamic type counts, so two
// distinct objects of one class are treated as the same choice.
bool ayniSinif(const Printer* a, const Printer* b)
{
    if (!a || !b)
        return a == b;
    return typeid(*a) == typeid(*b);
}

}  // namespace

// ---- indicator options --------------------------------------------------------

std::string IndikatorSecenekleri::indikatorSection(int no) { return "indikator_" + std::to_string(no); }

IndikatorSecenekleri::IndikatorSecenekleri(std::vector<std::shared_ptr<Indikator>> i, bool s,
                                           std::vector<std::string> a)
    : indikatorler(std::move(i)), surekliAra_(s), aranmayacakAdresler_(std::move(a))
{
}

// Creates a default object on first use. The shared pointer keeps the object alive for the caller
// even after setInstance replaces it.
std::shared_ptr<IndikatorSecenekleri> IndikatorSecenekleri::getInstance()
{
    aramaKaynaginiKur();
    std::lock_guard l(instanceMutex);
    if (!indikatorInstance)
        indikatorInstance = std::make_shared<IndikatorSecenekleri>();
    return indikatorInstance;
}

void IndikatorSecenekleri::setInstance(std::shared_ptr<IndikatorSecenekleri> s)
{
    aramaKaynaginiKur();
    // Locals are destroyed in reverse order, so the guard unlocks before eski lets go of the old
    // object. That object is therefore destroyed with instanceMutex free.
    std::shared_ptr<IndikatorSecenekleri> eski;  // released outside the lock
    std::lock_guard l(instanceMutex);
    eski = std::exchange(indikatorInstance, std::move(s));
}

bool IndikatorSecenekleri::surekliAra() const
{
    std::lock_guard l(mutex_);
    return surekliAra_;
}

void IndikatorSecenekleri::setSurekliAra(bool s)
{
    std::lock_guard l(mutex_);
    surekliAra_ = s;
}

// Returns a copy, so the caller can iterate it while another thread replaces the list.
std::vector<std::string> IndikatorSecenekleri::aranmayacakAdresler() const
{
    std::lock_guard l(mutex_);
    return aranmayacakAdresler_;
}

void IndikatorSecenekleri::setAranmayacakAdresler(std::vector<std::string> a)
{
    std::lock_guard l(mutex_);
    aranmayacakAdresler_ = std::move(a);
}

std::shared_ptr<IndikatorSecenekleri> IndikatorSecenekleri::cfgDenGetir(const ZozereConfig& cfg)
{
    auto s = std::make_shared<IndikatorSecenekleri>();
    std::string sayiText = oku(cfg, SECTION, "indikator_sayisi");
    int sayi = 0;
    // from_chars must consume the whole text: "2 " and "+2" are refused. "0" and "-1" parse but
    // fail the check sayi < 1.
    auto [end, ec] = std::from_chars(sayiText.data(), sayiText.data() + sayiText.size(), sayi);
    if (ec != std::errc() || end != sayiText.data() + sayiText.size() || sayi < 1)
        throw SecenekHatasi("Geçersiz indikatör sayısı: " + sayiText);

    // Sections run from indikator_1 to indikator_N, matching indikatorSection.
    for (int no = 1; no <= sayi; ++no) {
        std::string sec = indikatorSection(no);
        std::string marka = oku(cfg, sec, "marka");
        // Only FEXA reads a model key, matching cfgYeKaydet, which writes model only when
        // indikatorTuru gives one.
        std::string model = marka == "FEXA" ? oku(cfg, sec, "model") : std::string();
        auto ind = indikatorYap(marka, model);
        // The name is trimmed before it is checked. Its length is measured with util::utf8Length,
        // not in bytes.
        std::string isim = util::trim(oku(cfg, sec, "takma_isim"));
        if (!util::isValidUtf8(isim))
            throw SecenekHatasi("Takma isim UTF-8 değil: " + sec);
        if (util::utf8Length(isim) > static_cast<std::size_t>(Indikator::TAKMA_ISIM_MAX))
            throw SecenekHatasi("Takma isim çok uzun: " + sec);
        ind->setTakmaIsim(std::move(isim));
        s->indikatorler.push_back(std::move(ind));
    }

    // Only the exact texts "1" and "0" are accepted.
    std::string surekli = oku(cfg, SECTION, "surekli_ara");
    if (surekli == "1")
        s->setSurekliAra(true);
    else if (surekli == "0")
        s->setSurekliAra(false);
    else
        throw SecenekHatasi("Geçersiz surekli_ara: " + surekli);

    std::string adresler = oku(cfg, SECTION, "aranmayacak_adresler");
    std::vector<std::string> liste;
    std::size_t bas = 0;
    // Looping while bas <= size also handles the piece after the last comma. After that piece, bas
    // is size + 1 and the loop ends.
    while (bas <= adresler.size()) {
        std::size_t virgul = adresler.find(',', bas);
        if (virgul == std::string::npos)
            virgul = adresler.size();
        std::string ad = adresler.substr(bas, virgul - bas);
        // Names that are not known serial ports are dropped without an error, and so are repeats.
        // For example, "COM2,x,COM2,COM1" gives COM1, COM2 when both are listed ports.
        if (seriPortMu(ad) && std::find(liste.begin(), liste.end(), ad) == liste.end())
            liste.push_back(std::move(ad));
        bas = virgul + 1;
    }
    std::sort(liste.begin(), liste.end());
    s->setAranmayacakAdresler(std::move(liste));
    return s;
}

void IndikatorSecenekleri::cfgYeKaydet(ZozereConfig& cfg) const
{
    // Everything is checked before the first key is set.
    if (indikatorler.empty())
        throw ZozereException(_("At least one indicator must be defined."));
    // Holds the escaped values for writing, so nothing is written when a later indicator fails its
    // checks.
    struct Kayit {
        std::string marka, model, isim;
    };
    std::vector<Kayit> kayitlar;
    for (const auto& ind : indikatorler) {
        if (!ind)
            throw SecenekHatasi("Boş indikatör");
        auto [marka, model] = indikatorTuru(*ind);
        std::string isim = ind->takmaIsim();
        // A line break is refused with a message shown to the user, not with SecenekHatasi.
        if (isim.find_first_of("\r\n") != std::string::npos)
            throw ZozereException(_("Indicator nickname cannot contain a line break."));
        if (!util::isValidUtf8(isim) ||
            util::utf8Length(isim) > static_cast<std::size_t>(Indikator::TAKMA_ISIM_MAX))
            throw ZozereException(
                format(_("Indicator nickname can be at most %d characters."), Indikator::TAKMA_ISIM_MAX));
        kayitlar.push_back({marka, model, yuzdeKacis(isim)});
    }
    auto adresler = aranmayacakAdresler();
    std::string adresText;
    for (std::size_t i = 0; i < adresler.size(); ++i) {
        // A comma in a name is refused, because cfgDenGetir splits the stored text on commas.
        if (adresler[i].find_first_of(",\r\n") != std::string::npos)
            throw SecenekHatasi("Geçersiz port adı: " + adresler[i]);
        if (i)
            adresText += ',';
        adresText += adresler[i];
    }
    adresText = yuzdeKacis(adresText);

    // Sections 1 to N are written. This method does not remove higher-numbered sections from
    // earlier saves, but cfgDenGetir reads only up to indikator_sayisi.
    cfg.set(SECTION, "indikator_sayisi", std::to_string(kayitlar.size()));
    for (std::size_t i = 0; i < kayitlar.size(); ++i) {
        std::string sec = indikatorSection(static_cast<int>(i) + 1);
        if (!kayitlar[i].model.empty())
            cfg.set(sec, "model", kayitlar[i].model);
        cfg.set(sec, "marka", kayitlar[i].marka);
        cfg.set(sec, "takma_isim", kayitlar[i].isim);
    }
    cfg.set(SECTION, "surekli_ara", surekliAra() ? "1" : "0");
    cfg.set(SECTION, "aranmayacak_adresler", adresText);
}

// Each indicator is copied through its own kopyala, so the copy shares no indicator with this
// object. Null entries stay null.
std::shared_ptr<IndikatorSecenekleri> IndikatorSecenekleri::kopyala() const
{
    std::vector<std::shared_ptr<Indikator>> kopyalar;
    for (const auto& ind : indikatorler)
        kopyalar.push_back(ind ? std::shared_ptr<Indikator>(ind->kopyala()) : nullptr);
    return std::make_shared<IndikatorSecenekleri>(std::move(kopyalar), surekliAra(), aranmayacakAdresler());
}

bool operator==(const IndikatorSecenekleri& a, const IndikatorSecenekleri& b)
{
    if (&a == &b)
        return true;
    // Indicators are compared by position, so the same set in another order is unequal.
    if (a.indikatorler.size() != b.indikatorler.size() || a.surekliAra() != b.surekliAra())
        return false;
    for (std::size_t i = 0; i < a.indikatorler.size(); ++i) {
        const Indikator* x = a.indikatorler[i].get();
        const Indikator* y = b.indikatorler[i].get();
        if (!x || !y) {
            if (x != y)
                return false;
            continue;
        }
        if (x->marka() != y->marka() || x->model() != y->model() || x->takmaIsim() != y->takmaIsim())
            return false;
    }
    // Sorted copies: comparing leaves both objects as they were.
    auto pa = a.aranmayacakAdresler();
    // Each getter locks only its own object, so the two objects are never locked at the same time.
    auto pb = b.aranmayacakAdresler();
    std::sort(pa.begin(), pa.end());
    std::sort(pb.begin(), pb.end());
    return pa == pb;
}

bool IndikatorSecenekleri::esittir(const Secenekler& other) const
{
    // Options of any other kind never compare equal.
    auto* o = dynamic_cast<const IndikatorSecenekleri*>(&other);
    return o && *this == *o;
}

// ---- printer options ------------------------------------------------------------

YaziciSecenekleri::YaziciSecenekleri()
{
    // The default uses one direct-port printer for both roles. portAta and kagitAta then give it
    // LPT1 and the default paper.
    auto p = std::make_shared<EpsonUyumluPrinter>();
    fisYazicisi_ = p;
    raporYazicisi_ = p;
    epsonPort_ = ParallelComm::PORT_LPT1;
    portAta();
    epsonKagitBoyu_ = EpsonBasePrinter::KAGIT_BOYU_DEFAULT;
    kagitAta();
}

// Works the same way as the indicator instance.
std::shared_ptr<YaziciSecenekleri> YaziciSecenekleri::getInstance()
{
    aramaKaynaginiKur();
    std::lock_guard l(instanceMutex);
    if (!yaziciInstance)
        yaziciInstance = std::make_shared<YaziciSecenekleri>();
    return yaziciInstance;
}

void YaziciSecenekleri::setInstance(std::shared_ptr<YaziciSecenekleri> s)
{
    aramaKaynaginiKur();
    std::shared_ptr<YaziciSecenekleri> eski;
    std::lock_guard l(instanceMutex);
    eski = std::exchange(yaziciInstance, std::move(s));
}

std::shared_ptr<Printer> YaziciSecenekleri::fisYazicisi() const
{
    std::lock_guard l(mutex_);
    return fisYazicisi_;
}

std::shared_ptr<Printer> YaziciSecenekleri::raporYazicisi() const
{
    std::lock_guard l(mutex_);
    return raporYazicisi_;
}

EpsonPort YaziciSecenekleri::epsonPort() const
{
    std::lock_guard l(mutex_);
    return epsonPort_;
}

std::string YaziciSecenekleri::epsonKagitBoyu() const
{
    std::lock_guard l(mutex_);
    return epsonKagitBoyu_;
}

// If p has the class of the current printer, p is dropped and the existing object is kept. If p
// has the class of the other role's printer, both roles share that object. Example: both roles
// hold one Epson object. Setting the report printer to an HTMLPrinter puts it in the report role
// only. Then setting the receipt printer to another HTMLPrinter makes both roles share the report
// role's object.
void YaziciSecenekleri::yaziciAta(std::shared_ptr<Printer>& rol, const std::shared_ptr<Printer>& diger,
                                  std::shared_ptr<Printer> p)
{
    if (!p)
        throw SecenekHatasi("Yazıcı yok");
    if (ayniSinif(p.get(), rol.get()))
        return;
    rol = ayniSinif(p.get(), diger.get()) ? diger : std::move(p);
}

void YaziciSecenekleri::setFisYazicisi(std::shared_ptr<Printer> p)
{
    std::lock_guard l(mutex_);
    yaziciAta(fisYazicisi_, raporYazicisi_, std::move(p));
}

void YaziciSecenekleri::setRaporYazicisi(std::shared_ptr<Printer> p)
{
    std::lock_guard l(mutex_);
    yaziciAta(raporYazicisi_, fisYazicisi_, std::move(p));
}

void YaziciSecenekleri::portAta()
{
    // Collects distinct direct-port printers, so a printer held in both roles gets setComm once.
    // Runs with mutex_ held, or from the constructor.
    std::vector<EpsonUyumluPrinter*> yazicilar;
    for (auto* p : {fisYazicisi_.get(), raporYazicisi_.get()})
        if (auto* e = dynamic_cast<EpsonUyumluPrinter*>(p);
            e && std::find(yazicilar.begin(), yazicilar.end(), e) == yazicilar.end())
            yazicilar.push_back(e);
    for (auto* e : yazicilar) {
        // Each parallel printer gets its own new ParallelComm. A serial port is fetched by name
        // from SerialComm::getComm.
        if (const int* lpt = std::get_if<int>(&epsonPort_))
            e->setComm(std::make_unique<ParallelComm>(*lpt));
        else
            e->setComm(SerialComm::getComm(std::get<std::string>(epsonPort_)));
    }
}

void YaziciSecenekleri::setEpsonPort(EpsonPort port)
{
    // Validation runs before the lock is taken, so a refused port leaves the current port and
    // printers as they are.
    if (const int* lpt = std::get_if<int>(&port)) {
        if (*lpt != ParallelComm::PORT_LPT1 && *lpt != ParallelComm::PORT_LPT2)
            throw SecenekHatasi("Geçersiz paralel port: " + std::to_string(*lpt));
    } else if (!seriPortMu(std::get<std::string>(port))) {
        throw SecenekHatasi("Geçersiz seri port: " + std::get<std::string>(port));
    }
    std::lock_guard l(mutex_);
    epsonPort_ = std::move(port);
    portAta();
}

void YaziciSecenekleri::kagitAta()
{
    // The same object in both roles is simply set twice with the same value.
    for (auto* p : {fisYazicisi_.get(), raporYazicisi_.get()})
        if (auto* e = dynamic_cast<EpsonBasePrinter*>(p))
            e->kagitBoyu = epsonKagitBoyu_;
}

void YaziciSecenekleri::setEpsonKagitBoyu(std::string k)
{
    // The name must be a key of KAGIT_BOYLARI_DICT.
    if (!EpsonBasePrinter::KAGIT_BOYLARI_DICT().count(k))
        throw SecenekHatasi("Geçersiz kağıt boyu: " + k);
    std::lock_guard l(mutex_);
    epsonKagitBoyu_ = std::move(k);
    kagitAta();
}

// Gives the port only when it is serial and at least one role holds a direct-port printer. The
// search source passes it on in yaziciPortlari.
std::optional<std::string> YaziciSecenekleri::yaziciSeriPortu() const
{
    std::lock_guard l(mutex_);
    const auto* seri = std::get_if<std::string>(&epsonPort_);
    if (!seri)
        return std::nullopt;
    for (auto* p : {fisYazicisi_.get(), raporYazicisi_.get()})
        if (dynamic_cast<const EpsonUyumluPrinter*>(p))
            return *seri;
    return std::nullopt;
}

// The reverse of yaziciTuru. The two must list the same three pairs, or saved options cannot be
// read back.
std::shared_ptr<Printer> YaziciSecenekleri::yaziciYap(const std::string& tur)
{
    if (tur == "epson")
        return std::make_shared<EpsonUyumluPrinter>();
    if (tur == "fexa_mini")
        return std::make_shared<HTMLPrinter>();
    if (tur == "sistem_epson")
        return std::make_shared<SistemESCPPrinter>();
    throw SecenekHatasi("Bilinmeyen yazıcı türü: " + tur);
}

std::string YaziciSecenekleri::yaziciTuru(const Printer& p)
{
    if (dynamic_cast<const EpsonUyumluPrinter*>(&p))
        return "epson";
    if (dynamic_cast<const HTMLPrinter*>(&p))
        return "fexa_mini";
    if (dynamic_cast<const SistemESCPPrinter*>(&p))
        return "sistem_epson";
    throw SecenekHatasi("Bilinmeyen yazıcı sınıfı: " + p.str());
}

// Any number other than PORT_LPT2 is written as "lpt1"; setEpsonPort admits only the two.
std::string YaziciSecenekleri::portStr(const EpsonPort& port)
{
    if (const int* lpt = std::get_if<int>(&port))
        return *lpt == ParallelComm::PORT_LPT2 ? "lpt2" : "lpt1";
    return std::get<std::string>(port);
}

// The lpt names must match exactly in lower case. Any other text must be a known serial port.
EpsonPort YaziciSecenekleri::portDanGetir(const std::string& text)
{
    if (text == "lpt1")
        return ParallelComm::PORT_LPT1;
    if (text == "lpt2")
        return ParallelComm::PORT_LPT2;
    if (seriPortMu(text))
        return text;
    throw SecenekHatasi("Geçersiz port: " + text);
}

// Printers are set first, so setEpsonPort and setEpsonKagitBoyu then reach the printers made from
// the file through portAta and kagitAta.
std::shared_ptr<YaziciSecenekleri> YaziciSecenekleri::cfgDenGetir(const ZozereConfig& cfg)
{
    auto s = std::make_shared<YaziciSecenekleri>();
    s->setFisYazicisi(yaziciYap(oku(cfg, SECTION, "fis_yazicisi")));
    s->setRaporYazicisi(yaziciYap(oku(cfg, SECTION, "rapor_yazicisi")));
    s->setEpsonPort(portDanGetir(oku(cfg, SECTION, "epson_port")));
    s->setEpsonKagitBoyu(oku(cfg, SECTION, "epson_kagit"));
    return s;
}

void YaziciSecenekleri::cfgYeKaydet(ZozereConfig& cfg) const
{
    std::string port, kagit, fis, rapor;
    {
        // All values are taken under one lock, so the saved set is consistent, and cfg.set never
        // runs while mutex_ is held.
        std::lock_guard l(mutex_);
        port = portStr(epsonPort_);
        kagit = epsonKagitBoyu_;
        fis = yaziciTuru(*fisYazicisi_);
        rapor = yaziciTuru(*raporYazicisi_);
    }
    cfg.set(SECTION, "epson_port", port);
    cfg.set(SECTION, "epson_kagit", kagit);
    cfg.set(SECTION, "fis_yazicisi", fis);
    cfg.set(SECTION, "rapor_yazicisi", rapor);
}

std::shared_ptr<YaziciSecenekleri> YaziciSecenekleri::kopyala() const
{
    std::shared_ptr<Printer> fis, rapor;
    EpsonPort port;
    std::string kagit;
    {
        std::lock_guard l(mutex_);
        // New printer objects of the same classes, so the copy shares no printer or port object
        // with this one.
        fis = yaziciYap(yaziciTuru(*fisYazicisi_));
        // One object in both roles stays one object in the copy.
        rapor = raporYazicisi_ == fisYazicisi_ ? fis : yaziciYap(yaziciTuru(*raporYazicisi_));
        port = epsonPort_;
        kagit = epsonKagitBoyu_;
    }
    auto k = std::make_shared<YaziciSecenekleri>();
    k->setFisYazicisi(std::move(fis));
    k->setRaporYazicisi(std::move(rapor));
    // As in cfgDenGetir, port and paper are set after the printers so that they reach the new
    // objects.
    k->setEpsonPort(std::move(port));
    k->setEpsonKagitBoyu(std::move(kagit));
    return k;
}

bool operator==(const YaziciSecenekleri& a, const YaziciSecenekleri& b)
{
    if (&a == &b)
        return true;
    auto fa = a.fisYazicisi(), fb = b.fisYazicisi();
    auto ra = a.raporYazicisi(), rb = b.raporYazicisi();
    // Printers compare by class only. Each getter locks separately, so the result reflects each
    // value at the moment it was read.
    return ayniSinif(fa.get(), fb.get()) && ayniSinif(ra.get(), rb.get()) && a.epsonPort() == b.epsonPort() &&
           a.epsonKagitBoyu() == b.epsonKagitBoyu();
}

bool YaziciSecenekleri::esittir(const Secenekler& other) const
{
    // Options of any other kind never compare equal.
    auto* o = dynamic_cast<const YaziciSecenekleri*>(&other);
    return o && *this == *o;
}

}  // namespace zozere
