// Waiting list, report queries, light records, the lazily loaded lists and the
// maintenance deletions.
#include <stdexcept>

#include "database.h"
#include "database_ic.h"

namespace zozere {

using db::Deger;

std::vector<CiftTarti> Database::bekleyenCiftTartilariGetir()
{
    return islem("bekleyenCiftTartilariGetir", [&] {
        auto& b = okuma();
        std::vector<CiftTarti> out;
        for (const auto& r : b.sorgu("SELECT cift_tarti_id FROM bekleyen ORDER BY id")) {
            auto c = db::ciftTartiGetir(b, r.i64(0));
            if (!c)
                throw std::runtime_error("bekleyen listesinde olmayan tartı " + r.text(0));
            out.push_back(std::move(*c));
        }
        return out;
    });
}

bool Database::bekleyenPlakaVar(const Plaka& plaka)
{
    return islem("bekleyenPlakaVar", [&] {
        return okuma()
            .ilkSatir("SELECT 1 FROM bekleyen b JOIN cift_tarti c ON c.id = b.cift_tarti_id "
                      "JOIN plaka p ON p.id = c.plaka_id WHERE p.ad = :ad LIMIT 1",
                      {{":ad", plaka.str()}})
            .has_value();
    });
}

void Database::bekleyenEkle(const CiftTarti& c)
{
    islem("bekleyenEkle", [&] {
        auto& b = yazma();
        auto id = db::ciftTartiId(b, c);
        if (!id)
            throw std::runtime_error("çift tartı bulunamadı");
        b.calistir("INSERT INTO bekleyen (cift_tarti_id) VALUES (:c)", {{":c", *id}});
    });
}

void Database::bekleyenSil(const CiftTarti& c)
{
    islem("bekleyenSil", [&] {
        auto& b = yazma();
        auto id = db::ciftTartiId(b, c);
        if (!id)
            throw std::runtime_error("çift tartı bulunamadı");
        b.calistir("DELETE FROM bekleyen WHERE cift_tarti_id = :c", {{":c", *id}});
    });
}

namespace {

// The report's conditions; only fixed SQL and generated parameter names.
struct RaporSorgusu {
    std::string sql;
    std::vector<db::Param> params;
    std::vector<std::string> adlar;  // keeps the generated names alive
};

RaporSorgusu raporSorgusu(const RaporFiltresi& f)
{
    RaporSorgusu q;
    std::size_t kodSayisi = f.kodlar ? f.kodlar->size() : 0;
    q.adlar.reserve(2 * kodSayisi);
    // Sized up front: every value is assigned in place.
    q.params.resize((f.plaka ? 1 : 0) + 2 * kodSayisi + (f.kOperator ? 1 : 0) + (f.baslangicTarihi ? 1 : 0) +
                    (f.bitisTarihi ? 1 : 0));
    std::size_t n = 0;
    auto param = [&](const char* ad, std::string deger) {
        q.params[n].ad = ad;
        q.params[n].deger = std::move(deger);
        ++n;
    };
    std::string from = "SELECT ct.id, ct.net FROM cift_tarti ct";
    std::string where = " WHERE ct.flag > 1";
    if (f.plaka) {
        where += " AND ct.plaka_id = (SELECT id FROM plaka WHERE ad = :plaka)";
        param(":plaka", f.plaka->ad());
    }
    for (std::size_t i = 0; i < kodSayisi; ++i) {
        const Kod& k = (*f.kodlar)[i];
        q.adlar.push_back(":kod" + std::to_string(i));
        const char* kodAd = q.adlar.back().c_str();
        q.adlar.push_back(":alan" + std::to_string(i));
        const char* alanAd = q.adlar.back().c_str();
        where += std::string(" AND EXISTS (SELECT 1 FROM cift_tarti_kod x JOIN kod k ON k.id = x.kod_id "
                             "JOIN kod_alan ka ON ka.id = k.kod_alan_id WHERE x.cift_tarti_id = ct.id "
                             "AND k.ad = ") +
                 kodAd + " AND ka.ad = " + alanAd + ")";
        param(kodAd, k.ad().value_or(std::string()));
        param(alanAd, k.kodAlan() ? k.kodAlan()->str() : std::string());
    }
    if (f.kOperator || f.baslangicTarihi || f.bitisTarihi)
        from += " JOIN tek_tarti t2 ON t2.id = ct.tek_tarti2_id";
    if (f.kOperator) {
        where += " AND t2.k_operator_id = (SELECT id FROM koperator WHERE ad = :operator)";
        param(":operator", f.kOperator->str());
    }
    if (f.baslangicTarihi) {
        where += " AND t2.tarih_saat >= :bas";
        param(":bas", db::tarihMetni(*f.baslangicTarihi));
    }
    if (f.bitisTarihi) {
        // Before the next second: a stored text is compared on its first 19 characters.
        where += " AND t2.tarih_saat < :bitis";
        param(":bitis", db::tarihMetni(f.bitisTarihi->addSeconds(1)));
    }
    q.sql = from + where + " ORDER BY ct.id";
    return q;
}

}  // namespace

RaporVerisi Database::raporVer(const RaporFiltresi& filtre)
{
    return islem("raporVer", [&] {
        if (!exists())
            throw std::runtime_error("veritabanı dosyası yok");
        auto baglanti = yeniBaglanti();
        db::Baglanti& b = *baglanti;
        RaporSorgusu q = raporSorgusu(filtre);
        // One statement gives the count, the total and the ids from one snapshot.
        SQLite::Statement& st = b.hazir(q.sql.c_str());
        b.bagla(st, q.params.data(), q.params.data() + q.params.size());
        std::vector<std::int64_t> ids;
        long long toplam = 0;
        while (st.executeStep()) {
            ids.push_back(*db::kolonTamSayi(st, 0));
            if (auto net = db::kolonTamSayi(st, 1); net && __builtin_add_overflow(toplam, *net, &toplam)) {
                st.tryReset();
                throw std::runtime_error("rapor toplamı taşıyor");
            }
        }
        st.tryReset();
        RaporVerisi v;
        v.say = static_cast<long long>(ids.size());
        v.net = Agirlik(toplam);
        v.ciftTartilar = std::make_shared<CiftTartiCache>(path_, std::move(ids), kip_);
        return v;
    });
}

// For tests: the SQL of a report query, to look at its query plan.
std::string raporSorgusuSql(const RaporFiltresi& f) { return raporSorgusu(f).sql; }

BekleyenRaporVerisi Database::bekleyenCiftTartilarRaporuVer()
{
    return islem("bekleyenCiftTartilarRaporuVer", [&] {
        if (!exists())
            throw std::runtime_error("veritabanı dosyası yok");
        auto b = yeniBaglanti();
        std::vector<std::int64_t> ids;
        for (const auto& r : b->sorgu("SELECT cift_tarti_id FROM bekleyen ORDER BY id"))
            ids.push_back(r.i64(0));
        BekleyenRaporVerisi v;
        v.say = static_cast<long long>(ids.size());
        v.ciftTartilar = std::make_shared<BekleyenCiftTartiCache>(path_, std::move(ids), kip_);
        return v;
    });
}

namespace {

std::optional<std::int64_t> kolonInt(SQLite::Statement& st, int i) { return db::kolonTamSayi(st, i); }

std::int64_t kolonIntGerekli64(SQLite::Statement& st, int i)
{
    auto v = db::kolonTamSayi(st, i);
    if (!v)
        throw std::runtime_error("NULL tam sayı sütunu");
    return *v;
}

int kolonIntGerekli(SQLite::Statement& st, int i)
{
    auto v = db::kolonTamSayi(st, i);
    if (!v)
        throw std::runtime_error("NULL tam sayı sütunu");
    return static_cast<int>(*v);
}

std::optional<DateTime> kolonTarih(SQLite::Statement& st, int i)
{
    if (st.getColumn(i).isNull())
        return std::nullopt;
    return db::tarihOku(st.getColumn(i).getString());
}

std::optional<Agirlik> kolonAgirlik(SQLite::Statement& st, int i)
{
    if (auto v = db::kolonTamSayi(st, i))
        return Agirlik(*v);
    return std::nullopt;
}

std::vector<Kod> hizliKodlar(std::int64_t id, db::Baglanti& b)
{
    SQLite::Statement& st =
        b.hazir("SELECT ka.id, ka.ad, k.ad FROM cift_tarti_kod x JOIN kod k ON k.id = x.kod_id "
                "JOIN kod_alan ka ON ka.id = k.kod_alan_id WHERE x.cift_tarti_id = :id ORDER BY ka.id");
    b.bagla(st, {{":id", static_cast<long long>(id)}});
    std::vector<Kod> kodlar;
    while (b.adim(st))
        kodlar.emplace_back(KodAlan(kolonIntGerekli(st, 0), st.getColumn(1).getString()),
                            st.getColumn(2).getString(), true);
    st.tryReset();
    return kodlar;
}

template <typename F>
CiftTarti hizli(const char* ad, std::int64_t id, F&& f)
{
    try {
        return f();
    } catch (const DatabaseException& e) {
        veritabaniHatasiLogla(ad, e);
        throw;
    } catch (const std::exception& e) {
        veritabaniHatasiLogla(ad, e);
        logError("Yüklenemeyen tartı: " + std::to_string(id));
        throw DatabaseException();
    }
}

}  // namespace

CiftTarti Database::hizliGet_CiftTarti(std::int64_t id, db::Baglanti& b)
{
    return hizli("hizliGet_CiftTarti", id, [&] {
        SQLite::Statement& st = b.hazir(
            "SELECT ct.fis_no, p.ad, ct.net, t1.agirlik, t1.tarih_saat, t1.kayit_no, o1.ad, t1.flag, "
            "t2.agirlik, t2.tarih_saat, t2.kayit_no, o2.ad, t2.flag, ct.flag FROM cift_tarti ct "
            "JOIN plaka p ON p.id = ct.plaka_id "
            "JOIN tek_tarti t1 ON t1.id = ct.tek_tarti1_id JOIN koperator o1 ON o1.id = t1.k_operator_id "
            "JOIN tek_tarti t2 ON t2.id = ct.tek_tarti2_id JOIN koperator o2 ON o2.id = t2.k_operator_id "
            "WHERE ct.id = :id");
        b.bagla(st, {{":id", static_cast<long long>(id)}});
        if (!b.adim(st)) {
            st.tryReset();
            throw std::runtime_error("bitmiş tartı yok: " + std::to_string(id));
        }
        std::optional<int> fisNo;
        if (auto v = kolonInt(st, 0))
            fisNo = static_cast<int>(*v);
        Plaka plaka(st.getColumn(1).getString());
        std::optional<Agirlik> net;
        if (auto v = kolonInt(st, 2); v && *v != 0)
            net = Agirlik(*v);
        TekTarti t1(kolonAgirlik(st, 3), kolonTarih(st, 4), kolonInt(st, 5),
                    KOperator(st.getColumn(6).getString()), kolonIntGerekli(st, 7));
        TekTarti t2(kolonAgirlik(st, 8), kolonTarih(st, 9), kolonInt(st, 10),
                    KOperator(st.getColumn(11).getString()), kolonIntGerekli(st, 12));
        std::optional<int> flag;
        if (auto v = kolonInt(st, 13))
            flag = static_cast<int>(*v);
        st.tryReset();
        return CiftTarti(id, fisNo, std::move(plaka), hizliKodlar(id, b), std::move(t1), std::move(t2),
                         std::move(net), flag);
    });
}

CiftTarti Database::hizliGet_BekleyenCiftTarti(std::int64_t id, db::Baglanti& b)
{
    return hizli("hizliGet_BekleyenCiftTarti", id, [&] {
        SQLite::Statement& st = b.hazir(
            "SELECT ct.fis_no, p.ad, t1.agirlik, t1.tarih_saat, t1.kayit_no, o1.ad, t1.flag FROM cift_tarti ct "
            "JOIN plaka p ON p.id = ct.plaka_id "
            "JOIN tek_tarti t1 ON t1.id = ct.tek_tarti1_id JOIN koperator o1 ON o1.id = t1.k_operator_id "
            "WHERE ct.id = :id");
        b.bagla(st, {{":id", static_cast<long long>(id)}});
        if (!b.adim(st)) {
            st.tryReset();
            throw std::runtime_error("bekleyen tartı yok: " + std::to_string(id));
        }
        std::optional<int> fisNo;
        if (auto v = kolonInt(st, 0))
            fisNo = static_cast<int>(*v);
        Plaka plaka(st.getColumn(1).getString());
        TekTarti t1(kolonAgirlik(st, 2), kolonTarih(st, 3), kolonInt(st, 4),
                    KOperator(st.getColumn(5).getString()), kolonIntGerekli(st, 6));
        st.tryReset();
        return CiftTarti(id, fisNo, std::move(plaka), hizliKodlar(id, b), std::move(t1), std::nullopt,
                         std::nullopt, CiftTarti::FLAG_BEKLIYOR);
    });
}

std::map<std::string, std::optional<CiftTarti>> Database::enSonCiftTartilariGetir()
{
    return islem("enSonCiftTartilariGetir", [&] {
        if (!exists())
            throw std::runtime_error("veritabanı dosyası yok");
        auto baglanti = yeniBaglanti();
        db::Baglanti& b = *baglanti;
        b.begin(false);  // one snapshot for every plate
        std::map<std::string, std::optional<CiftTarti>> out;
        for (const auto& p : b.sorgu("SELECT id, ad FROM plaka ORDER BY id")) {
            SQLite::Statement& st =
                b.hazir("SELECT id, flag FROM cift_tarti WHERE plaka_id = :p ORDER BY id DESC LIMIT 1");
            b.bagla(st, {{":p", p.i64(0)}});
            std::optional<CiftTarti> son;
            if (b.adim(st)) {
                std::int64_t id = kolonIntGerekli64(st, 0);
                auto flag = kolonInt(st, 1);
                st.tryReset();
                if (flag == CiftTarti::FLAG_BEKLIYOR)
                    son = hizliGet_BekleyenCiftTarti(id, b);
                else if (flag.value_or(CiftTarti::FLAG_SILINMIS) != CiftTarti::FLAG_SILINMIS)
                    son = hizliGet_CiftTarti(id, b);
            }
            st.tryReset();
            out[p.text(1)] = std::move(son);
        }
        b.rollback();
        return out;
    });
}

void Database::tamamlanmisTartilariSil()
{
    islem("tamamlanmisTartilariSil", [&] {
        KendiBaglantisi k(*this);
        k.basla();
        k->calistir("UPDATE cift_tarti SET flag = 0 WHERE flag > 1");
        k.bitir();
    });
}

void Database::tumTartilariSil()
{
    islem("tumTartilariSil", [&] {
        KendiBaglantisi k(*this);
        k.basla();
        k->calistir("DELETE FROM cift_tarti");
        k->calistir("DELETE FROM cift_tarti_kod");
        k->calistir("DELETE FROM bekleyen");
        k.bitir();
    });
}

void Database::kodSil(const Kod& kod)
{
    islem("kodSil", [&] {
        // The empty code is never deleted: weighings would refer to a missing code.
        if (kod.bos())
            return;
        KendiBaglantisi k(*this);
        k.basla();
        auto alan = k->ilkSatir("SELECT id FROM kod_alan WHERE ad = :ad",
                                {{":ad", kod.kodAlan() && kod.kodAlan()->ad() ? Deger(*kod.kodAlan()->ad())
                                                                              : Deger()}});
        if (!alan)
            throw std::runtime_error("kod alanı bulunamadı");
        long long alanId = alan->i64(0);
        auto bos = k->ilkSatir("SELECT id FROM kod WHERE ad = '' AND kod_alan_id = :alan ORDER BY id LIMIT 1",
                               {{":alan", alanId}});
        long long bosId;
        if (bos) {
            bosId = bos->i64(0);
        } else {
            k->calistir("INSERT INTO kod (ad, kod_alan_id) VALUES ('', :alan)", {{":alan", alanId}});
            bosId = k->sonId();
        }
        auto hedef = k->sorgu("SELECT id FROM kod WHERE ad = :ad AND kod_alan_id = :alan",
                              {{":ad", kod.ad() ? Deger(*kod.ad()) : Deger()}, {":alan", alanId}});
        if (hedef.size() != 1)
            throw std::runtime_error("silinecek kod bulunamadı ya da birden çok");
        long long kodId = hedef.front().i64(0);
        if (kodId != bosId) {
            k->calistir("UPDATE cift_tarti_kod SET kod_id = :bos WHERE kod_id = :kod",
                        {{":bos", bosId}, {":kod", kodId}});
            k->calistir("DELETE FROM kod WHERE id = :kod", {{":kod", kodId}});
        }
        k.bitir();
    });
}

// --- lazily loaded lists ---

CiftTartiCache::CiftTartiCache(std::filesystem::path path, std::vector<std::int64_t> idList, Database::Kip kip)
    : path_(std::move(path)), kip_(kip), idList_(std::move(idList))
{
}

CiftTartiCache::~CiftTartiCache() = default;

void CiftTartiCache::baglantiyiBirak() noexcept { baglanti_.reset(); }

CiftTarti CiftTartiCache::yukle(std::int64_t id, db::Baglanti& cursor)
{
    return Database::hizliGet_CiftTarti(id, cursor);
}

CiftTarti BekleyenCiftTartiCache::yukle(std::int64_t id, db::Baglanti& cursor)
{
    return Database::hizliGet_BekleyenCiftTarti(id, cursor);
}

CiftTarti CiftTartiCache::at(std::size_t i)
{
    if (i >= idList_.size())
        throw std::out_of_range("lazy list index " + std::to_string(i));
    if (i >= bas_ && i < bas_ + pencere_.size())
        return pencere_[i - bas_];
    if (!baglanti_) {
        try {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path_, ec))
                throw std::runtime_error("veritabanı dosyası yok: " + path_.string());
            baglanti_ = std::make_unique<db::Baglanti>(
                path_, kip_ == Database::Kip::Yabanci ? db::Acilis::Yabanci : db::Acilis::OkumaYazma);
        } catch (const std::exception& e) {
            veritabaniHatasiLogla("CiftTartiCache", e);
            throw DatabaseException();
        }
    }
    std::size_t lo = i >= genislik ? i - genislik : 0;
    std::size_t hi = std::min(i + genislik, idList_.size());
    std::vector<CiftTarti> yeni;
    yeni.reserve(hi - lo);
    for (std::size_t j = lo; j < hi; ++j) {
        if (j >= bas_ && j < bas_ + pencere_.size()) {
            yeni.push_back(pencere_[j - bas_]);
        } else {
            yeni.push_back(yukle(idList_[j], *baglanti_));
            ++yuklenen_;
        }
    }
    pencere_ = std::move(yeni);
    bas_ = lo;
    return pencere_[i - bas_];
}

}  // namespace zozere
