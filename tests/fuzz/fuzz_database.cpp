// Rows of any shape in a database of the current layout: every reader and writer
// of the database object either works or raises DatabaseException, opened as the
// installation's own file and as a file from outside.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "database.h"
#include "util.h"

using namespace zozere;
namespace fs = std::filesystem;

namespace {

// Table names are paired by position with KOLON, which gives each table's column count. The two
// arrays must stay the same length and in the same order.
const char* const TABLOLAR[] = {"database_bilgi", "fis_baslik", "kod_alan", "kod", "koperator", "plaka",
                                "sabit_dara", "bekleyen", "tek_tarti", "cift_tarti", "cift_tarti_kod",
                                "tarti_kacirma_kontrol", "tarti_kacirma"};
const int KOLON[] = {6, 4, 2, 4, 5, 2, 3, 2, 6, 7, 2, 3, 6};

// Fixed texts to bind into columns: empty, weights, units, version-like and date-like texts
// including an impossible date, a plate, and bytes that are not valid UTF-8.
const char* const METINLER[] = {"", "1 kg", "0.01 t", "kg", "1.0.0", "1.0.11", "2024-01-02 08:00:00",
                                "2024-01-02 08:00:00.5", "2024-13-45 99:99:99", "34 ABC 12", "ACME", "x y z",
                                "\xff\xfe", "-5", "12abc"};

// Memory-backed when there is /dev/shm, so the commits cost little.
fs::path klasor()
{
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

struct Dosya {
    // The file name carries the pid, so fuzzers running in parallel do not share a file. The
    // destructor also removes the journal SQLite may leave beside it.
    fs::path path = klasor() / ("zozere-fuzz-" + std::to_string(getpid()) + ".dat");
    ~Dosya()
    {
        std::error_code ec;
        fs::remove(path, ec);
        fs::remove(path.string() + "-journal", ec);
    }
};

std::string sablon()
{
    // Built once per process: a fresh database is created, its bytes are kept and the file is
    // removed. Each run then starts from a copy instead of building the schema again. The division
    // is set here once as well.
    static const std::string bytes = [] {
        fs::path p = klasor() / ("zozere-fuzz-sablon-" + std::to_string(getpid()) + ".dat");
        SQLiteDatabase(p).create();
        std::ifstream in(p, std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(p);
        util::setTaksimat(Agirlik::fromString("1 kg"));
        return s;
    }();
    return bytes;
}

template <typename F>
void dene(F&& f)
{
    try {
        f();
    } catch (const DatabaseException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The object is static, so one file serves every input and is removed only at process exit.
    static const Dosya dosya;
    const fs::path& file = dosya.path;
    {
        // The template bytes overwrite the file on every run, so rows from an earlier input never
        // carry into this one.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << sablon();
    }
    FuzzedDataProvider in(data, size);
    sqlite3* h = nullptr;
    sqlite3_open(file.c_str(), &h);
    // Synchronous writes are turned off and all inserts share one transaction to keep each run
    // cheap. The results of these calls are not checked.
    sqlite3_exec(h, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr);
    // Up to 40 rows are inserted, each into a table the input picks. A statement that fails to
    // prepare is skipped, and a failing insert is simply finalized.
    int satir = in.ConsumeIntegralInRange(0, 40);
    for (int r = 0; r < satir && in.remaining_bytes() > 0; ++r) {
        int t = in.ConsumeIntegralInRange<int>(0, std::size(TABLOLAR) - 1);
        std::string sql = std::string("INSERT INTO ") + TABLOLAR[t] + " VALUES (?";
        for (int k = 1; k < KOLON[t]; ++k)
            sql += ", ?";
        sql += ")";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            continue;
        for (int k = 1; k <= KOLON[t]; ++k) {
            // Each column takes one of six shapes: null, an integer from -2 to 6, any 64-bit
            // integer, a fixed text, a real, or (cases 4 and default) a random text of up to 30
            // bytes.
            switch (in.ConsumeIntegralInRange(0, 5)) {
            case 0:
                sqlite3_bind_null(st, k);
                break;
            case 1:
                sqlite3_bind_int64(st, k, in.ConsumeIntegralInRange<int64_t>(-2, 6));
                break;
            case 2:
                sqlite3_bind_int64(st, k, in.ConsumeIntegral<int64_t>());
                break;
            case 3:
                sqlite3_bind_text(st, k, METINLER[in.ConsumeIntegralInRange<size_t>(0, std::size(METINLER) - 1)], -1,
                                  SQLITE_STATIC);
                break;
            case 5:
                // reals where integers belong: whole, fractional, huge, infinite
                sqlite3_bind_double(st, k, in.ConsumeBool() ? in.ConsumeFloatingPoint<double>()
                                                            : static_cast<double>(in.ConsumeIntegral<int32_t>()) / 4);
                break;
            default: {
                std::string s = in.ConsumeRandomLengthString(30);
                // SQLITE_TRANSIENT makes SQLite copy the text. This is needed because s is
                // destroyed before sqlite3_step runs.
                sqlite3_bind_text(st, k, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
            }
        }
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);

    {
        // The file is first opened in Yabanci mode, as a file from outside, and read with a few
        // readers and one write. If connect throws, none of them runs.
        SQLiteDatabase yabanci(file, Database::Kip::Yabanci);
        dene([&] {
            yabanci.connect();
            dene([&] { yabanci.get_DatabaseBilgi(); });
            dene([&] { yabanci.getAll_SabitDara(); });
            dene([&] { yabanci.getAll_TartiKacirma(); });
            dene([&] { yabanci.insert_Plaka(Plaka("34 ABC 12")); });
        });
        yabanci.close();
    }
    SQLiteDatabase db(file);
    db.connect();
    dene([&] { db.eski(); });
    dene([&] { db.get_DatabaseBilgi(); });
    dene([&] { db.getAll_KOperator(); });
    dene([&] { db.getAll_Plaka(); });
    // Codes are read for each code area found, each in its own dene, so one bad area does not stop
    // the rest.
    dene([&] {
        for (const KodAlan& a : db.getAll_KodAlan())
            dene([&] { db.getAll_Kod(a); });
    });
    dene([&] { db.getAll_SabitDara(); });
    dene([&] { db.get_FisBaslik(); });
    dene([&] { db.get_TartiKacirmaKontrol(); });
    dene([&] {
        for (const TartiKacirma& t : db.getAll_TartiKacirma()) {
            dene([&] { db.update_TartiKacirma(t); });
            dene([&] { db.delete_TartiKacirma(t); });
        }
    });
    dene([&] { db.get_GirisCikisToplam(); });
    dene([&] {
        // Each pending double weighing gets a second weighing and the normal flag and is written
        // back. Update therefore runs on rows built from fuzzed data.
        for (CiftTarti& c : db.bekleyenCiftTartilariGetir()) {
            c.setTekTarti2(TekTarti(Agirlik(100), DateTime{2024, 1, 2}, std::nullopt, KOperator("X")));
            c.setFlag(CiftTarti::FLAG_NORMAL);
            dene([&] { db.update_CiftTarti(c); });
        }
    });
    for (int id = 0; id < 4; ++id)
        dene([&] {
            if (auto c = db.get_CiftTarti(id))
                dene([&] { db.update_CiftTarti(*c); });
        });
    dene([&] {
        RaporVerisi r = db.raporVer();
        // Only the first three rows of each report are read, enough to decode fuzzed rows without
        // walking large results.
        for (std::size_t i = 0; i < std::min<std::size_t>(3, r.ciftTartilar->size()); ++i)
            dene([&] { r.ciftTartilar->at(i); });
    });
    dene([&] {
        BekleyenRaporVerisi r = db.bekleyenCiftTartilarRaporuVer();
        for (std::size_t i = 0; i < std::min<std::size_t>(3, r.ciftTartilar->size()); ++i)
            dene([&] { r.ciftTartilar->at(i); });
    });
    dene([&] { db.enSonCiftTartilariGetir(); });
    // A new pending double weighing is inserted and added to the pending list, alongside whatever
    // rows the input left.
    dene([&] {
        CiftTarti c(std::nullopt, 1, Plaka("34 ABC 12"), std::vector<Kod>{Kod(KodAlan(1, "ACME"), "ACME")},
                    TekTarti(Agirlik(10), DateTime{2024, 1, 2, 8}, std::nullopt, KOperator("X")), std::nullopt,
                    std::nullopt, CiftTarti::FLAG_BEKLIYOR);
        db.insert_CiftTarti(c);
        db.bekleyenEkle(c);
    });
    dene([&] { db.kodSil(Kod(KodAlan(1, "ACME"), "ACME")); });
    db.close();
    // The conversion to the newest layout is called after close, on the file as the calls above
    // left it.
    dene([&] { db.enSonSurumeDonustur(); });
    return 0;
}
