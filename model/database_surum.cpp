// The upgrade chain: brings a file written by an older version to the current
// layout in one transaction, so a failure at any step leaves the file as it was.
#include <algorithm>
#include <utility>
#include <vector>

#include "database.h"
#include "database_ic.h"
#include "database_sema.h"
#include "zozereapp.h"

namespace zozere {

namespace {

// Fetches the table's whole column list on each call and looks for an exact name match.
bool kolonVar(db::Baglanti& b, const std::string& tablo, const std::string& kolon)
{
    auto k = b.kolonlar(tablo);
    return std::find(k.begin(), k.end(), kolon) != k.end();
}

// The information row as stored by any older layout: known columns only.
struct EskiBilgi {
    // Each value is kept as a db::Deger, so a NULL read for a missing column stays distinguishable
    // (monostate) from stored text.
    db::Deger yoneticiSifresi, yaratilmaTarihi, siradakiFisNo, version, taksimat;
};

// Builds a SELECT with one expression per wanted column, in a fixed order. For a file without
// taksimat it reads "SELECT yonetici_sifresi, yaratilma_tarihi, siradaki_fis_no, version, NULL
// FROM database_bilgi WHERE id = 1", so the five results are always positional. Throws if there is
// no row 1.
EskiBilgi bilgiOku(db::Baglanti& b)
{
    static const char* const KOLONLAR[] = {"yonetici_sifresi", "yaratilma_tarihi", "siradaki_fis_no",
                                           "version", "taksimat"};
    auto mevcut = b.kolonlar("database_bilgi");
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < std::size(KOLONLAR); ++i) {
        if (i)
            sql += ", ";
        // Column names come from the fixed list above; a missing one reads as NULL.
        bool var = std::find(mevcut.begin(), mevcut.end(), KOLONLAR[i]) != mevcut.end();
        sql += var ? KOLONLAR[i] : "NULL";
    }
    sql += " FROM database_bilgi WHERE id = 1";
    auto row = b.ilkSatir(sql);
    if (!row)
        throw std::runtime_error("bilgi satırı yok");
    // The order here must match KOLONLAR.
    return {(*row)[0], (*row)[1], (*row)[2], (*row)[3], (*row)[4]};
}

// One table of the layout; `sonra` holds the columns the upgrade chain adds,
// required only of a file newer than the version named beside them.
struct DuzenTablosu {
    const char* ad;
    std::vector<const char*> kolonlar;
    // Pairs of a column and a version. The column is required only when the file's version is
    // strictly above that version: a file at 1.0.2 need not have fis_baslik.dar, while one at
    // 1.0.3 must.
    std::vector<std::pair<const char*, const char*>> sonra;
    const char* tabloSurumu = nullptr;  // the table itself is added above this version
};

// A function-local static, built once on first call and shared by every later check.
const std::vector<DuzenTablosu>& duzen()
{
    static const std::vector<DuzenTablosu> d = {
        {"database_bilgi", {"id", "version"},
         {{"yonetici_sifresi", "1.0.0"}, {"yaratilma_tarihi", "1.0.0"}, {"siradaki_fis_no", "1.0.0"},
          {"taksimat", "1.0.0"}}},
        {"fis_baslik", {"id", "text", "genis"}, {{"dar", "1.0.2"}}},
        {"kod_alan", {"id", "ad"}, {}},
        {"kod", {"id", "ad", "kod_alan_id"}, {{"gorunur", "1.0.9"}}},
        {"koperator", {"id", "ad", "sifre", "silindi"}, {{"birinci_tarti_silebilir", "1.0.3"}}},
        {"plaka", {"id", "ad"}, {}},
        {"sabit_dara", {"id", "plaka_id", "tek_tarti_id"}, {}},
        {"bekleyen", {"id", "cift_tarti_id"}, {}},
        {"tek_tarti", {"id", "agirlik", "tarih_saat", "kayit_no", "k_operator_id", "flag"}, {}},
        {"cift_tarti", {"id", "fis_no", "plaka_id", "tek_tarti1_id", "tek_tarti2_id", "net", "flag"}, {}},
        {"cift_tarti_kod", {"cift_tarti_id", "kod_id"}, {}},
        {"tarti_kacirma_kontrol", {"id", "aktif", "belirleyici_agirlik"}, {}, "1.0.2"},
        {"tarti_kacirma", {"id", "k_operator_id", "tarih", "durum", "plaka_id", "gozlenen_max_agirlik"}, {},
         "1.0.2"},
    };
    return d;
}

}  // namespace

// Checks a file read-only through okuma(). It walks every table of the layout and throws on the
// first missing column, naming it as table.column.
void Database::duzenKontrol()
{
    islem("duzenKontrol", [&] {
        db::Baglanti& b = okuma();
        // The version must be stored as text; a NULL or numeric value throws before any table is
        // checked.
        auto row = b.ilkSatir("SELECT version FROM database_bilgi WHERE id = 1");
        if (!row || !std::holds_alternative<std::string>((*row)[0]))
            throw std::runtime_error("bilgi satırında sürüm yok");
        const Version v(std::get<std::string>((*row)[0]));
        for (const DuzenTablosu& t : duzen()) {
            // A table added above 1.0.2 is skipped for a file at 1.0.2 or lower, because such a
            // file may not have it yet.
            if (t.tabloSurumu && v <= Version(t.tabloSurumu))
                continue;
            const std::vector<std::string> var = b.kolonlar(t.ad);
            auto gerekli = [&](const char* kolon) {
                if (std::find(var.begin(), var.end(), kolon) == var.end())
                    throw std::runtime_error(std::string("düzende eksik: ") + t.ad + "." + kolon);
            };
            for (const char* k : t.kolonlar)
                gerekli(k);
            for (const auto& [k, surum] : t.sonra)
                if (!(v <= Version(surum)))
                    gerekli(k);
        }
    });
}

// Runs all steps on its own connection between basla and bitir; a throw skips bitir. Each step is
// guarded by the stored version, and the later steps also check whether their column already
// exists.
void Database::enSonSurumeDonustur()
{
    islem("enSonSurumeDonustur", [&] {
        KendiBaglantisi k(*this);
        db::Baglanti& b = *k;
        k.basla();
        EskiBilgi bilgi = bilgiOku(b);
        if (!std::holds_alternative<std::string>(bilgi.version))
            throw std::runtime_error("bilgi satırında sürüm yok");
        Version v(std::get<std::string>(bilgi.version));
        // A file at or above the current version is left untouched.
        if (!(v < ZozereApp::VERSION))
            return;
        logInfo("Veritabanı güncelleniyor: " + v.string() + " -> " + ZozereApp::VERSION.string());

        // Rebuilds the information row in the current layout. A missing taksimat becomes "1 kg",
        // and the old version is written back until the final UPDATE.
        if (v <= Version("1.0.0")) {
            if (std::holds_alternative<std::monostate>(bilgi.taksimat))
                bilgi.taksimat = std::string("1 kg");
            b.exec("DROP TABLE database_bilgi");
            b.exec(db::DATABASE_BILGI);
            b.calistir(
                "INSERT INTO database_bilgi (id, yonetici_sifresi, yaratilma_tarihi, siradaki_fis_no, "
                "version, taksimat) VALUES (1, :s, :t, :f, :v, :d)",
                {{":s", bilgi.yoneticiSifresi},
                 {":t", bilgi.yaratilmaTarihi},
                 {":f", bilgi.siradakiFisNo},
                 {":v", bilgi.version},
                 {":d", bilgi.taksimat}});
        }

        // The steps below run only when the table or its row 1 is absent. The insert's defaults
        // are aktif 0 and belirleyici_agirlik 400. The fis_baslik rebuild is nested inside this
        // branch.
        if (v <= Version("1.0.2")) {
            bool okunur = b.tabloVar("tarti_kacirma_kontrol") &&
                          b.ilkSatir("SELECT 1 FROM tarti_kacirma_kontrol WHERE id = 1").has_value();
            if (!okunur) {
                b.exec(db::TARTI_KACIRMA_KONTROL);
                b.exec(db::TARTI_KACIRMA);
                b.calistir("INSERT INTO tarti_kacirma_kontrol (id, aktif, belirleyici_agirlik) "
                           "VALUES (1, 0, 400)");
                // A header that has the condensed flag already keeps it.
                if (!kolonVar(b, "fis_baslik", "dar")) {
                    // Rows are read before DROP TABLE removes them, then reinserted with their old
                    // ids and dar set to 0.
                    auto satirlar = b.sorgu("SELECT id, text, genis FROM fis_baslik ORDER BY id");
                    b.exec("DROP TABLE fis_baslik");
                    b.exec(db::FIS_BASLIK);
                    for (const auto& r : satirlar)
                        b.calistir("INSERT INTO fis_baslik (id, text, genis, dar) VALUES (:i, :t, :g, 0)",
                                   {{":i", r[0]}, {":t", r[1]}, {":g", r[2]}});
                }
            }
        }

        // Copies the operators, recreates the table with the new column set to 0, and keeps the
        // ids so references by k_operator_id still match.
        if (v <= Version("1.0.3") && !kolonVar(b, "koperator", "birinci_tarti_silebilir")) {
            auto satirlar = b.sorgu("SELECT id, ad, sifre, silindi FROM koperator ORDER BY id");
            b.exec("DROP TABLE koperator");
            b.exec(db::KOPERATOR);
            for (const auto& r : satirlar)
                b.calistir("INSERT INTO koperator (id, ad, sifre, silindi, birinci_tarti_silebilir) "
                           "VALUES (:i, :a, :s, :d, 0)",
                           {{":i", r[0]}, {":a", r[1]}, {":s", r[2]}, {":d", r[3]}});
        }

        // DROP TABLE also drops the table's indexes, so both are recreated. Existing codes get
        // gorunur 1 so they stay visible.
        if (v <= Version("1.0.9") && !kolonVar(b, "kod", "gorunur")) {
            auto satirlar = b.sorgu("SELECT id, ad, kod_alan_id FROM kod ORDER BY id");
            b.exec("DROP TABLE kod");
            b.exec(db::KOD);
            b.exec(db::KOD_INDEX1);
            b.exec(db::KOD_INDEX2);
            for (const auto& r : satirlar)
                b.calistir("INSERT INTO kod (id, ad, kod_alan_id, gorunur) VALUES (:i, :a, :k, 1)",
                           {{":i", r[0]}, {":a", r[1]}, {":k", r[2]}});
        }

        // The version is stamped last, in the same transaction. Until the commit, the file still
        // reports its old version and the steps can run again.
        b.calistir("UPDATE database_bilgi SET version = :v WHERE id = 1",
                   {{":v", ZozereApp::VERSION.string()}});
        // Clears the cached taksimat, since the information row may have just been rewritten.
        b.taksimatCache.reset();
        k.bitir();
    });
}

}  // namespace zozere
