// A large database of another installation, for the tests of imports and
// their save.
#pragma once

#include <filesystem>
#include <string>

#include "model/database.h"
#include "model/database_fixture.h"
#include "model/util.h"
#include "model/zozereapp.h"

namespace zozere::test {

// Another installation's database of many rows, by SQL: plates in the national
// pattern, a constant tare on every third plate, codes in both fields.
inline std::filesystem::path buyukKaynakYap(const std::filesystem::path& yol, int plaka, int dara, int kod)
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
                      ") INSERT INTO plaka (id, ad) SELECT i, printf('%02d %s %03d', i % 81 + 1, "
                      "char(65 + i / 1000 % 26, 65 + i / 26000 % 26, 65 + i / 676000 % 26), i % 1000) FROM n;" +
                      n + std::to_string(dara) +
                      ") INSERT INTO tek_tarti (id, agirlik, tarih_saat, kayit_no, k_operator_id, flag) "
                      "SELECT i, 3000 + i, datetime('2021-01-01', '+' || i || ' minutes'), NULL, 1, 1 FROM n;" +
                      n + std::to_string(dara) +
                      ") INSERT INTO sabit_dara (plaka_id, tek_tarti_id) SELECT 3 * i, i FROM n;" + n +
                      std::to_string(kod) +
                      ") INSERT INTO kod (ad, kod_alan_id, gorunur) SELECT 'KOD ' || i, (i - 1) % 2 + 1, 1 FROM n;"
                      "COMMIT;");
    return yol;
}

}  // namespace zozere::test
