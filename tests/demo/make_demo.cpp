// Makes a demonstration installation through the model's creation operations:
// the database (one operator, two code fields, the missed-weighing control on,
// stored and waiting weighings), the options file and the ticket format.
//
// Usage: zozere_demo ROOT [--fresh] [--weighings N] [--plates N] [--waiting N]
//                         [--indicators N|LIST] [--division TEXT] [--printer-port NAME]
// --help (-h) prints the usage; an option it does not know, or a bad value,
// makes nothing. An installation already in ROOT is kept unless --fresh is given.
// --indicators: N Baykon indicators, or the families in order, comma-separated
// (baykon, r310, q5, leon). --division: the installation's division ("0.1 kg";
// default "1 kg"). The operator is DEMO with the password 1234.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "model/database.h"
#include "model/fisformat.h"
#include "model/indikator_baykon.h"
#include "model/indikator_fexa.h"
#include "model/indikator_leon.h"
#include "model/printer.h"
#include "model/secenekler.h"
#include "model/translation.h"
#include "model/util.h"
#include "model/zozereapp.h"

namespace fs = std::filesystem;
using namespace zozere;

namespace {

// Command-line settings with their defaults; an empty kok means no ROOT was given, which main
// rejects.
struct Ayarlar {
    fs::path kok;
    bool fresh = false;
    // A long, because --weighings accepts up to ten million.
    long weighings = 300;
    int plates = 40;
    int waiting = 8;
    std::vector<std::string> indicators{"baykon"};
    std::string division = "1 kg";
    std::string yaziciPortu = "/dev/ttyUSB1";
};

// A missing source is skipped; files already in the target are overwritten, and copy errors go
// into ec and are ignored.
void kopyala(const fs::path& kaynak, const fs::path& hedef)
{
    std::error_code ec;
    if (!fs::exists(kaynak, ec))
        return;
    fs::create_directories(hedef, ec);
    fs::copy(kaynak, hedef, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

// Creates the database and fills it inside one session and one transaction; commit is the last
// step, after every insert.
void veritabani(const Ayarlar& a)
{
    Database& db = Database::getInstance();
    db.create();
    DatabaseOturumu oturum(db);
    DatabaseIslemi islem(db);
    // The division text from --division is parsed here; whatever this throws is caught in main,
    // which then returns 1.
    db.insert_DatabaseBilgi(DatabaseBilgi(util::u_checksum("admin"), DateTime::now(), 1,
                                          ZozereApp::VERSION, Agirlik::fromString(a.division)));
    KOperator op(std::string("DEMO"), util::u_checksum("1234"), false, true);
    db.insert_KOperator(op);
    db.insert_FisBaslik(FisBaslik({Satir("FEXA DEMO", true), Satir("KANTAR"), Satir("")}));
    db.insert_TartiKacirmaKontrol(TartiKacirmaKontrol(true, Agirlik::fromString("400 kg")));

    // kodlar keeps, per field index, the codes inserted, so each weighing can pick one code from
    // each field at random.
    std::vector<KodAlan> alanlar{KodAlan(1, std::string("Material")), KodAlan(2, std::string("Customer"))};
    const std::vector<std::vector<std::string>> kodAdlari{{"SAND", "GRAVEL", "CEMENT", "IRON", "WOOD"},
                                                         {"ACME", "NORTH", "SOUTH", "HARBOUR"}};
    std::vector<std::vector<Kod>> kodlar(2);
    for (std::size_t i = 0; i < alanlar.size(); ++i) {
        db.insert_KodAlan(alanlar[i]);
        for (const auto& ad : kodAdlari[i]) {
            Kod k(alanlar[i], ad);
            db.insert_Kod(k);
            kodlar[i].push_back(k);
        }
    }

    std::vector<Plaka> plakalar;
    for (int i = 0; i < a.plates; ++i) {
        char buf[16];
        // Plate i is "%02d DM %03d" of 1 + i % 81 and 100 + i % 900: i = 0 gives "01 DM 100", i =
        // 82 gives "02 DM 182".
        std::snprintf(buf, sizeof buf, "%02d DM %03d", 1 + i % 81, 100 + i % 900);
        std::string s = buf;
        // From 72900 plates on, the name is "D" followed by the index instead.
        if (i >= 81 * 900)
            s = "D" + std::to_string(i);
        plakalar.emplace_back(s);
        db.insert_Plaka(plakalar.back());
    }

    // A fixed seed gives the same weighings on every run with the same options.
    std::mt19937 rng(12345);
    // The first weighing is placed weighings / 50 days back (at least 1), plus one more: 300
    // weighings start 7 days ago; each weighing then comes 600 to 1199 seconds after the last.
    DateTime t = DateTime::now().addDays(-static_cast<int>(std::max(1L, a.weighings / 50)) - 1);
    std::int64_t fisNo = 1;
    const long toplam = a.weighings + a.waiting;
    for (long n = 0; n < toplam; ++n) {
        // The first a.weighings records are complete; the last a.waiting are waiting.
        const bool bekleyen = n >= a.weighings;
        // Waiting weighings take plates in order, cycling: with 8 waiting and 40 plates, plates 0
        // to 7; complete ones pick a plate at random.
        const Plaka& plaka = bekleyen ? plakalar[(n - a.weighings) % plakalar.size()]
                                      : plakalar[rng() % plakalar.size()];
        // Tare is 8000 to 11999 and gross is tare plus 5000 to 24999, so the net ranges from 5000
        // to 24999.
        const long dara = 8000 + static_cast<long>(rng() % 4000);
        const long brut = dara + 5000 + static_cast<long>(rng() % 20000);
        std::vector<Kod> k{kodlar[0][rng() % kodlar[0].size()], kodlar[1][rng() % kodlar[1].size()]};
        t = t.addSeconds(600 + rng() % 600);
        // A waiting weighing holds only its gross as the first weighing; a complete one starts
        // with the tare.
        TekTarti t1(Agirlik(bekleyen ? brut : dara), t, std::nullopt, op);
        CiftTarti c(std::nullopt, fisNo, plaka, k, t1);
        if (bekleyen) {
            c.setFlag(CiftTarti::FLAG_BEKLIYOR);
            db.insert_CiftTarti(c);
            db.bekleyenEkle(c);
        } else {
            // The second weighing is 900 seconds after the first.
            TekTarti t2(Agirlik(brut), t.addSeconds(900), std::nullopt, op);
            c.setTekTarti2(t2);
            c.setNet(Agirlik(brut - dara));
            c.setFlag(CiftTarti::FLAG_NORMAL);
            db.insert_CiftTarti(c);
        }
        // The ticket number advances after every record, and its final value is stored below as
        // the next ticket number.
        fisNo = util::fisNoArttir(fisNo);
    }
    DatabaseBilgi bilgi = db.get_DatabaseBilgi();
    bilgi.setSiradakiFisNo(fisNo);
    db.update_DatabaseBilgi(bilgi);
    islem.commit();
}

// Writes the options file: English, the indicators in the order given, and an Epson-compatible
// ticket printer on the chosen port; nothing is written until kaydet.
void secenekler(const Ayarlar& a)
{
    ZozereConfig cfg(ZozereConfig::PATH());
    cfg.set("genel", "dil", "en");
    std::vector<std::shared_ptr<Indikator>> indikatorler;
    // A family not named here becomes Baykon, though main already rejects any other name.
    for (const std::string& aile : a.indicators) {
        if (aile == "r310")
            indikatorler.push_back(std::make_shared<FEXAR310Indikator>());
        else if (aile == "q5")
            indikatorler.push_back(std::make_shared<FEXAQ5Indikator>());
        else if (aile == "leon")
            indikatorler.push_back(std::make_shared<LeonIndikator>());
        else
            indikatorler.push_back(std::make_shared<BaykonIndikator>());
    }
    IndikatorSecenekleri(indikatorler, true).cfgYeKaydet(cfg);
    YaziciSecenekleri yazici;
    yazici.setFisYazicisi(std::make_shared<EpsonUyumluPrinter>());
    yazici.setEpsonPort(EpsonPort(a.yaziciPortu));
    yazici.cfgYeKaydet(cfg);
    cfg.kaydet();
}

// printf format; %s takes the program name.
const char* const USAGE =
    "usage: %s ROOT [--fresh] [--weighings N] [--plates N] [--waiting N] [--indicators N|LIST] [--division TEXT] "
    "[--printer-port NAME]\n";

// A whole number from lo to hi, or a one-line message and status 2.
long sayi(const std::string& secenek, const std::string& v, long lo, long hi)
{
    // from_chars must consume the whole text: "12x", "" and "+5" are refused, and "-1" parses but
    // falls below lo; every refusal ends the process with status 2.
    long n = 0;
    const char* son = v.data() + v.size();
    auto [p, ec] = std::from_chars(v.data(), son, n);
    if (v.empty() || ec != std::errc() || p != son || n < lo || n > hi) {
        std::fprintf(stderr, "zozere_demo: %s needs a whole number from %ld to %ld, not '%s'\n", secenek.c_str(), lo,
                     hi, v.c_str());
        std::exit(2);
    }
    return n;
}

// The files that make an installation; any one of them means there is one.
const char* const VERI_DOSYALARI[] = {"veritabani.dat", "secenekler.ini", "fis.dat"};

// An error while checking counts as the file being absent.
bool kurulumVar(const fs::path& kok)
{
    std::error_code ec;
    for (const char* d : VERI_DOSYALARI)
        if (fs::exists(kok / "data" / d, ec))
            return true;
    return false;
}

// Removes the installation's data files and the database file's -journal, -wal and -shm
// companions; a missing file is not an error, but any other failure throws and is caught in main.
void kurulumuSil(const fs::path& kok)
{
    for (const char* d : VERI_DOSYALARI)
        fs::remove(kok / "data" / d);
    for (const char* ek : {"-journal", "-wal", "-shm"})
        fs::remove(kok / "data" / (std::string("veritabani.dat") + ek));
}

}  // namespace

int main(int argc, char** argv)
{
    Ayarlar a;
    // Options may come in any order; the first argument that is not an option is ROOT, and --help
    // answers even after other options.
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        // Consumes the next argument as the value, moving i past it; at the end of the list it
        // exits with status 2.
        auto sonraki = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", s.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (s == "--help" || s == "-h") {
            std::printf(USAGE, argv[0]);
            return 0;
        }
        if (s == "--fresh")
            a.fresh = true;
        else if (s == "--weighings")
            a.weighings = sayi(s, sonraki(), 0, 10'000'000);
        else if (s == "--plates")
            a.plates = static_cast<int>(sayi(s, sonraki(), 1, 100'000));
        else if (s == "--waiting")
            a.waiting = static_cast<int>(sayi(s, sonraki(), 0, 100'000));
        else if (s == "--indicators") {
            const std::string v = sonraki();
            a.indicators.clear();
            // All digits means that many Baykon indicators, 1 to 20; anything else is read as a
            // comma-separated list.
            if (!v.empty() && v.find_first_not_of("0123456789") == std::string::npos) {
                a.indicators.assign(static_cast<std::size_t>(sayi(s, v, 1, 20)), "baykon");
            } else {
                // "baykon,q5" splits as i=0, j=6 "baykon", then i=7, j=9 "q5", then i=10 ends the
                // loop; an empty value or a trailing comma yields an empty name, which is refused.
                for (std::size_t i = 0; i <= v.size();) {
                    std::size_t j = std::min(v.find(',', i), v.size());
                    const std::string aile = v.substr(i, j - i);
                    if (aile != "baykon" && aile != "r310" && aile != "q5" && aile != "leon") {
                        std::fprintf(stderr, "unknown indicator family %s\n", aile.c_str());
                        return 2;
                    }
                    a.indicators.push_back(aile);
                    i = j + 1;
                }
            }
        } else if (s == "--division")
            a.division = sonraki();
        else if (s == "--printer-port")
            a.yaziciPortu = sonraki();
        else if (s.size() > 1 && s[0] == '-') {
            std::fprintf(stderr, "unknown option %s\n", s.c_str());
            std::fprintf(stderr, USAGE, argv[0]);
            return 2;
        } else if (a.kok.empty())
            a.kok = s;
        else {
            std::fprintf(stderr, "unknown argument %s\n", s.c_str());
            std::fprintf(stderr, USAGE, argv[0]);
            return 2;
        }
    }
    if (a.kok.empty()) {
        std::fprintf(stderr, USAGE, argv[0]);
        return 2;
    }
    // An existing installation is left untouched; its path is still printed on stdout and the
    // status is 0.
    if (!a.fresh && kurulumVar(a.kok)) {
        std::fprintf(stderr, "zozere_demo: kept the installation in %s (--fresh makes it anew)\n",
                     fs::absolute(a.kok).c_str());
        std::printf("%s\n", fs::absolute(a.kok).c_str());
        return 0;
    }
    try {
        if (a.fresh)
            kurulumuSil(a.kok);
        fs::create_directories(a.kok / "data");
        // Set before ZozereApp is initialized below, and points at the absolute root.
        setenv("ZOZERE_DIR", fs::absolute(a.kok).c_str(), 1);
        // The folder set at build time from which the locale, css, bin and doc folders are copied.
        const fs::path stage = ZOZERE_STAGE_DIR;
        for (const char* d : {"locale", "css", "bin", "doc"})
            kopyala(stage / d, a.kok / d);
        const char* args[] = {"zozere_demo"};
        // Order kept: initialize, database, options, ticket format, then finalize.
        ZozereApp::getInstance().initialize(1, args);
        veritabani(a);
        secenekler(a);
        FisFormat().dosyayaKaydet();
        ZozereApp::getInstance().finalize();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zozere_demo: %s\n", e.what());
        return 1;
    }
    // On success stdout carries only the root's absolute path.
    std::printf("%s\n", fs::absolute(a.kok).c_str());
    return 0;
}
