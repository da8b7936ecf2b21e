// A large database of another installation, for the tests of imports and
// their save.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "model/database.h"
#include "model/database_fixture.h"
#include "model/util.h"
#include "model/zozereapp.h"

namespace zozere::test {

// How the constant tares of a large source were weighed. By default each at a
// minute of its own; with `saniye` set, on that many date-times one second
// each, the i-th on the (i mod saniye)-th, weights distinct within a second;
// the last `tekrar` equal in every column to the first ones. Weights from
// `ilkAgirlik`, plates from the `ilkPlaka`-th of the pattern on.
struct DaraDuzeni {
    int saniye = 0;
    int tekrar = 0;
    int ilkAgirlik = 3000;
    int ilkPlaka = 0;
};

// Another installation's database of many rows, by SQL: plates in the national
// pattern, a constant tare on every third plate, codes in both fields.
inline std::filesystem::path buyukKaynakYap(const std::filesystem::path& yol, int plaka, int dara, int kod,
                                            const DaraDuzeni& d = {})
{
    SQLiteDatabase(yol).create();
    const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ";
    rawQuery(yol, "BEGIN; INSERT INTO database_bilgi VALUES (1, '" + util::u_checksum("kaynak") +
                      "', '2023-05-01 09:00:00', 555, '" + ZozereApp::VERSION.string() +
                      "', '1 kg');"
                      "INSERT INTO tarti_kacirma_kontrol VALUES (1, 1, 750);"
                      "INSERT INTO fis_baslik (text, genis, dar) VALUES ('KAYNAK KANTAR', 1, 1);"
                      "INSERT INTO kod_alan (id, ad) VALUES (1, 'Firma'), (2, 'Yer');"
                      "INSERT INTO koperator (id, ad, sifre, silindi, birinci_tarti_silebilir) "
                      "VALUES (1, 'TARTICI', 'd', 0, 0);" +
                      n + std::to_string(plaka) +
                      ") INSERT INTO plaka (id, ad) SELECT i, printf('%02d %s %03d', j % 81 + 1, "
                      "char(65 + j / 1000 % 26, 65 + j / 26000 % 26, 65 + j / 676000 % 26), j % 1000) "
                      "FROM (SELECT i, i + " + std::to_string(d.ilkPlaka) + " AS j FROM n);" +
                      n + std::to_string(dara) + ") INSERT INTO tek_tarti (id, agirlik, tarih_saat, kayit_no, " +
                      (d.saniye == 0
                           ? "k_operator_id, flag) SELECT i, " + std::to_string(d.ilkAgirlik) +
                                 " + i, datetime('2021-01-01', '+' || i || ' minutes'), NULL, 1, 1 FROM n;"
                           // k: the tare this one repeats (itself but for the last ones), in
                           // the same second; weights distinct within a second.
                           : "k_operator_id, flag) SELECT i, " + std::to_string(d.ilkAgirlik) + " + (k / " +
                                 std::to_string(d.saniye) + " * 7 + k % " + std::to_string(d.saniye) +
                                 " * 131) % 5300, datetime('2024-03-01 07:30:00', '+' || (k % " +
                                 std::to_string(d.saniye) + ") || ' days'), NULL, 1, 1 FROM (SELECT i, (i - 1) % " +
                                 std::to_string(dara - d.tekrar) + " + 1 AS k FROM n);") +
                      n + std::to_string(dara) +
                      ") INSERT INTO sabit_dara (plaka_id, tek_tarti_id) SELECT 3 * i, i FROM n;" + n +
                      std::to_string(kod) +
                      ") INSERT INTO kod (ad, kod_alan_id, gorunur) SELECT 'KOD ' || i, (i - 1) % 2 + 1, 1 FROM n;"
                      "COMMIT;");
    return yol;
}

// Another program on the file while it is open: every `aralik` a plain read
// and then the write lock (BEGIN IMMEDIATE, rolled back at once), neither
// waiting, noting the longest spell of refusals of each, from the first refused
// try to the next that succeeds.
class KilitYoklayici {
public:
    explicit KilitYoklayici(const std::filesystem::path& dosya,
                            std::chrono::milliseconds aralik = std::chrono::milliseconds(10))
    {
        if (sqlite3_open_v2(dosya.c_str(), &h_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + dosya.string());
        isci_ = std::thread([this, aralik] {
            while (!dur_) {
                okuma_.not_(sqlite3_exec(h_, "SELECT siradaki_fis_no FROM database_bilgi", nullptr, nullptr,
                                         nullptr) == SQLITE_OK);
                const bool alindi = sqlite3_exec(h_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
                if (alindi)
                    sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
                yazma_.not_(alindi);
                std::this_thread::sleep_for(aralik);
            }
        });
    }
    ~KilitYoklayici() { durdur(); }
    KilitYoklayici(const KilitYoklayici&) = delete;
    KilitYoklayici& operator=(const KilitYoklayici&) = delete;

    // Ends the probing; a spell still running counts to now.
    void durdur()
    {
        if (!isci_.joinable())
            return;
        dur_ = true;
        isci_.join();
        okuma_.not_(true);
        yazma_.not_(true);
        sqlite3_close(h_);
    }
    // Seconds, after durdur().
    double okumaReddi() const { return okuma_.enUzun; }
    double yazmaReddi() const { return yazma_.enUzun; }
    int denemeler() const { return yazma_.deneme; }

private:
    struct Suren {
        bool reddediliyor = false;
        std::chrono::steady_clock::time_point bas{};
        double enUzun = 0;
        int deneme = 0;
        void not_(bool alindi)
        {
            const auto simdi = std::chrono::steady_clock::now();
            ++deneme;
            if (!alindi && !reddediliyor) {
                reddediliyor = true;
                bas = simdi;
            }
            if (alindi && reddediliyor) {
                enUzun = std::max(enUzun, std::chrono::duration<double>(simdi - bas).count());
                reddediliyor = false;
            }
        }
    };
    sqlite3* h_ = nullptr;
    std::atomic<bool> dur_{false};
    Suren okuma_, yazma_;
    std::thread isci_;
};

}  // namespace zozere::test
