/*
 * Decides whether the installation is usable by checking the database, then the options file, then
 * the ticket-format file, and stops at the first that fails. Each must be a regular, readable file
 * that does not report itself as old. A busy database is reported apart from an invalid one. The
 * readability test is a replaceable function guarded by a mutex. The file also checks an
 * indicator's division against the installation's, and clears the constant tare of waiting
 * missed-weighing records.
 */
#include "kurulum.h"

#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <unistd.h>

#include "database.h"
#include "fisformat.h"
#include "indikator.h"
#include "log.h"
#include "sabitdara.h"
#include "secenekler.h"
#include "tartikacirma.h"
#include "translation.h"
#include "util.h"
#include "zozereapp.h"
#include "zozereexception.h"

namespace zozere::util {

namespace fs = std::filesystem;

namespace {

// Guards kurulanSinama, which setErisimSinamasi may replace from another thread; an empty function
// means the POSIX access() test below.
std::mutex sinamaMutex;
ErisimSinamasi kurulanSinama;

bool okunabilir(const fs::path& dosya)
{
    ErisimSinamasi s;
    {
        std::lock_guard l(sinamaMutex);
        // The function is copied under the lock and called outside it, so a slow test never holds
        // the mutex, and a concurrent replacement cannot destroy the function while it runs.
        s = kurulanSinama;
    }
    if (s)
        return s(dosya);
    return ::access(dosya.c_str(), R_OK) == 0;
}

bool mevcut(const fs::path& dosya)
{
    std::error_code ec;
    // The error_code overload turns a missing path or a failed stat into false instead of an
    // exception; directories and other non-regular files also fail here.
    return fs::is_regular_file(dosya, ec) && okunabilir(dosya);
}

KurulumDurumu veritabaniKontrol()
{
    Database& db = Database::getInstance();
    // A missing or unreadable database gives Gecersiz without any attempt to connect.
    if (!mevcut(db.path()))
        return KurulumDurumu::Gecersiz;
    // The shared database object is closed on every path, including both catch branches, so the
    // check never leaves it connected.
    try {
        db.connect();
        bool eski = db.eski();
        db.close();
        return eski ? KurulumDurumu::Gecersiz : KurulumDurumu::Gecerli;
    } catch (const BusyDatabaseException& e) {
        db.close();
        logException(e, "Veritabanı kontrolü");
        return KurulumDurumu::Mesgul;
    } catch (const std::exception& e) {
        db.close();
        logException(e, "Veritabanı kontrolü");
        return KurulumDurumu::Gecersiz;
    }
}

bool secenekKontrol(bool setInstance)
{
    ZozereConfig& cfg = ZozereConfig::getInstance();
    if (!mevcut(cfg.path()))
        return false;
    if (!cfgKontrol(cfg, setInstance))
        return false;
    return !cfg.eski();
}

bool fisFormatKontrol()
{
    if (!mevcut(FisFormat::PATH()))
        return false;
    // The ticket format is installed before its age is checked, so it stays installed even when
    // the result is false.
    auto f = std::make_shared<FisFormat>(FisFormat::dosyadanGetir());
    FisFormat::setInstance(f);
    return !f->eski();
}

Agirlik kurulumTaksimati()
{
    auto t = TAKSIMAT();
    // When TAKSIMAT() yields nothing, the indicator's default division is the one compared
    // against.
    return t ? *t : Indikator::DEFAULT_TAKSIMAT();
}

}  // namespace

std::optional<CihazSecenekleri> cfgKontrol(const ZozereConfig& cfg, bool setInstance)
{
    if (!cfg.ok())
        return std::nullopt;
    try {
        Language::cfgDenGetir(cfg);
        auto ind = IndikatorSecenekleri::cfgDenGetir(cfg);
        auto yaz = YaziciSecenekleri::cfgDenGetir(cfg);
        // Both option objects are installed only after both reads succeeded, so a throw from
        // either one installs nothing.
        if (setInstance) {
            IndikatorSecenekleri::setInstance(ind);
            YaziciSecenekleri::setInstance(yaz);
        }
        return CihazSecenekleri{std::move(ind), std::move(yaz)};
    } catch (const std::exception& e) {
        logException(e, "Hata");
        return std::nullopt;
    }
}

KurulumDurumu kurulumDurumu(bool setInstance)
{
    try {
        const KurulumDurumu veritabani = veritabaniKontrol();
        if (veritabani != KurulumDurumu::Gecerli)
            return veritabani;
        // The && short-circuits: fisFormatKontrol runs only when the options pass, so a bad
        // options file leaves the ticket format uninstalled.
        return secenekKontrol(setInstance) && fisFormatKontrol() ? KurulumDurumu::Gecerli
                                                                  : KurulumDurumu::Gecersiz;
    } catch (const std::exception& e) {
        logException(e, "Kurulum kontrolü");
        return KurulumDurumu::Gecersiz;
    } catch (...) {
        logError("Kurulum kontrolü: bilinmeyen hata");
        return KurulumDurumu::Gecersiz;
    }
}

bool mevcutKurulumKontrol(bool setInstance) { return kurulumDurumu(setInstance) == KurulumDurumu::Gecerli; }

ErisimSinamasi setErisimSinamasi(ErisimSinamasi sinama)
{
    std::lock_guard l(sinamaMutex);
    // The previous function is returned so that a test can put it back afterwards.
    return std::exchange(kurulanSinama, std::move(sinama));
}

void indikatorKayitKontrol(const Indikator& ind)
{
    auto t = ind.taksimat();
    if (t && !t->uyumlumu(kurulumTaksimati()))
        throw ZozereException(_("Indicator is not compatible with your database."));
}

void tartiKayitKontrol(const IndikatorKayit& kayit)
{
    // Unlike indikatorKayitKontrol, a weighing with no weight fails.
    if (!kayit.agirlik || !kayit.agirlik->uyumlumu(kurulumTaksimati()))
        throw ZozereException(_("Indicator is not compatible with your database."));
}

std::vector<TartiKacirma> tartiKacirmaSabitDaraSil(Database& db, const std::vector<SabitDara>& sabitDaralar)
{
    std::vector<TartiKacirma> degisenler;
    if (sabitDaralar.empty())
        return degisenler;
    // All records are read once, and each waiting record is indexed by its plate text.
    auto kayitlar = db.getAll_TartiKacirma(Database::SatirGozcusu{});
    // Each plate's waiting records, oldest stored first: a plate named twice
    // takes its next record.
    std::unordered_map<std::string, std::deque<std::size_t>> plakaKayitlari;
    for (std::size_t i = 0; i < kayitlar.size(); ++i) {
        const TartiKacirma& k = kayitlar[i];
        if (k.durum() == TartiKacirma::DURUM_SABIT_DARA_KAYDEDILMIS_AMA_HALA_TARTI_KAYDEDILMEMIS && k.plaka())
            plakaKayitlari[k.plaka()->str()].push_back(i);
    }
    // Example: two tares with plate "34 ABC 12" and waiting records at indexes 3 and 7. The first
    // tare takes 3 and the second takes 7; a third tare with that plate finds an empty queue and
    // is skipped.
    for (const auto& sd : sabitDaralar) {
        if (!sd.plaka())
            continue;
        auto it = plakaKayitlari.find(sd.plaka()->str());
        if (it == plakaKayitlari.end() || it->second.empty())
            continue;
        // A reference into kayitlar, so the returned copy carries the cleared tare exactly as
        // written by update_TartiKacirma.
        TartiKacirma& k = kayitlar[it->second.front()];
        it->second.pop_front();
        k.sabitDaraSil();
        db.update_TartiKacirma(k);
        degisenler.push_back(k);
    }
    return degisenler;
}

}  // namespace zozere::util
