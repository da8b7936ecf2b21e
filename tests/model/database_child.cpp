// Child process of the reliability tests: records weighings the way the
// operator program does, each step in its own transaction.
//
//   database_child <file> <plate prefix> <rounds, 0 = until killed> <result file>
//
// After every committed first weighing it appends "<id> <ticket number>" to the
// result file, and at the end "failed <first weighings> <completions>": the steps
// that failed with DatabaseException and were rolled back.
//
//   database_child --fisdat <ticket-format file> <result file>
//
// Reads a ticket-format file in a fresh process and writes "<result> <kB>": ok or
// invalid, and how far the peak resident memory grew while reading.
//
//   database_child --fisdat-kaydet <ticket-format file>
//
// Saves the default ticket format to the file and is killed (SIGKILL) in the
// middle of writing it: the file may grow by no more than 64 bytes.
#include <sys/resource.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "database.h"
#include "fisformat.h"
#include "util.h"

using namespace zozere;

namespace {

int basarisizBirinci = 0;
int basarisizIkinci = 0;

std::optional<CiftTarti> birinciTarti(Database& db, const std::string& plaka, int n)
{
    db.connect();
    try {
        db.startTransaction();
        DatabaseBilgi b = db.get_DatabaseBilgi();
        int fisNo = *b.siradakiFisNo();
        KOperator op("OPERATOR" + std::to_string(n % 3), std::string("digest"), false, false);
        CiftTarti c(std::nullopt, fisNo, Plaka(plaka),
                    std::vector<Kod>{Kod(KodAlan(1, "Firma"), "FIRMA" + std::to_string(n % 7)),
                                     Kod(KodAlan(2, "Yer"), "YER" + std::to_string(n % 5))},
                    TekTarti(Agirlik(10000 + n), DateTime::now(), std::nullopt, op), std::nullopt, std::nullopt,
                    CiftTarti::FLAG_BEKLIYOR);
        db.insert_CiftTarti(c);
        db.bekleyenEkle(c);
        b.setSiradakiFisNo(util::fisNoArttir(fisNo));
        db.update_DatabaseBilgi(b);
        db.commitTransaction();
        db.close();
        return c;
    } catch (const DatabaseException&) {
        ++basarisizBirinci;
        db.rollbackTransaction();
        db.close();
        return std::nullopt;
    }
}

void ikinciTarti(Database& db, std::mt19937& rng)
{
    db.connect();
    try {
        auto bekleyenler = db.bekleyenCiftTartilariGetir();
        if (bekleyenler.empty()) {
            db.close();
            return;
        }
        CiftTarti c = bekleyenler[rng() % bekleyenler.size()];
        db.startTransaction();
        db.bekleyenSil(c);
        c.setTekTarti2(TekTarti(Agirlik(3000 + static_cast<long long>(rng() % 1000)), DateTime::now(), std::nullopt,
                                KOperator("OPERATOR9", std::string("digest"), false, false)));
        c.setFlag(CiftTarti::FLAG_NORMAL);
        db.update_CiftTarti(c);
        db.commitTransaction();
    } catch (const DatabaseException&) {
        ++basarisizIkinci;
        db.rollbackTransaction();
    }
    db.close();
}

long tepeBellekKb()
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

int fisDatOku(const char* dosya, const char* sonuc)
{
    FILE* out = std::fopen(sonuc, "w");
    if (!out)
        return 2;
    long once = tepeBellekKb();
    const char* ne = "ok";
    try {
        FisFormat::dosyadanGetir(dosya);
    } catch (const FisFormatException&) {
        ne = "invalid";
    }
    std::fprintf(out, "%s %ld\n", ne, tepeBellekKb() - once);
    std::fclose(out);
    return 0;
}

// The write that would pass the file-size limit: killed there, mid-save.
[[noreturn]] void kaydederkenOldur(const char* yol)
{
    struct sigaction sa {};
    sa.sa_handler = [](int) { ::raise(SIGKILL); };
    ::sigaction(SIGXFSZ, &sa, nullptr);
    rlimit sinir{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &sinir);
    FisFormat().dosyayaKaydet(yol);
    std::_Exit(3);  // the save ended
}

// The programs' exit: the database object lives until static destruction.
int singletonIleCik()
{
    try {
        DatabaseOturumu oturum;
        DatabaseIslemi islem(*oturum);
        DatabaseBilgi b = oturum->get_DatabaseBilgi();
        b.setSiradakiFisNo(util::fisNoArttir(*b.siradakiFisNo()));
        oturum->update_DatabaseBilgi(b);
        islem.commit();
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    std::printf("stored\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--cikis") == 0)
        return singletonIleCik();
    if (argc == 4 && std::strcmp(argv[1], "--fisdat") == 0)
        return fisDatOku(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--fisdat-kaydet") == 0)
        kaydederkenOldur(argv[2]);
    if (argc != 5) {
        std::fprintf(stderr, "usage: database_child <file> <plate prefix> <rounds> <result file>\n");
        return 2;
    }
    util::setTaksimat(Agirlik::fromString("1 kg"));
    SQLiteDatabase db(argv[1]);
    std::string onek = argv[2];
    long rounds = std::atol(argv[3]);
    FILE* out = std::fopen(argv[4], "a");
    if (!out)
        return 2;
    std::mt19937 rng(std::random_device{}());
    for (long n = 0; rounds == 0 || n < rounds; ++n) {
        if (auto c = birinciTarti(db, onek + " " + std::to_string(n % 40), static_cast<int>(n))) {
            std::fprintf(out, "%lld %lld\n", static_cast<long long>(*c->id()), static_cast<long long>(*c->fisNo()));
            std::fflush(out);
        }
        if (rng() % 2)
            ikinciTarti(db, rng);
    }
    std::fprintf(out, "failed %d %d\n", basarisizBirinci, basarisizIkinci);
    std::fclose(out);
    return 0;
}
