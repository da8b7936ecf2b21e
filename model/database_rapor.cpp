// Waiting list, report queries, light records, the lazily loaded lists and the
// maintenance deletions.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "database.h"
#include "database_ic.h"

namespace zozere {

using db::Deger;

// Returns the waiting weighings in ascending order of their waiting-list row id, each loaded in
// full through db::ciftTartiGetir on the read connection.
std::vector<CiftTarti> Database::bekleyenCiftTartilariGetir()
{
    return islem("bekleyenCiftTartilariGetir", [&] {
        auto& b = okuma();
        std::vector<CiftTarti> out;
        for (const auto& r : b.sorgu("SELECT cift_tarti_id FROM bekleyen ORDER BY id")) {
            auto c = db::ciftTartiGetir(b, r.i64(0));
            // A waiting row whose weighing cannot be loaded aborts the whole list with an error
            // naming the stored id; it is not skipped.
            if (!c)
                throw std::runtime_error("bekleyen listesinde olmayan tartı " + r.text(0));
            out.push_back(std::move(*c));
        }
        return out;
    });
}

// True when at least one waiting weighing has a plate whose stored text equals plaka.str(); the
// waiting row, its weighing and the plate are joined, and the first hit ends the search.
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
    // The weighing must already be stored: its row id is looked up from the record, and a record
    // with no stored row throws before anything is inserted.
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
    // Removes every waiting row that points at the weighing; a stored weighing that is not waiting
    // leaves the table unchanged, while an unstored one throws.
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
    // Filled by raporSorgusu in the order the conditions are appended, with the grouped query's
    // :galan last.
    std::vector<db::Param> params;
    std::vector<std::string> adlar;  // keeps the generated names alive
};

// What a grouped report reads besides the id and the net: the plate text, the
// second weighing's operator name or the code text of one field.
enum class Grup { Yok, Plaka, Operator, Kod };

// Builds one SELECT over finished weighings with the filter's plate, codes, operator and date
// bounds joined by AND. The first two columns are the weighing id and the net, and a grouped query
// adds the grouping text as the third. Each condition adds one named parameter, so params matches
// the placeholders in the SQL.
RaporSorgusu raporSorgusu(const RaporFiltresi& f, Grup grup = Grup::Yok, const std::string& kodAlani = {})
{
    RaporSorgusu q;
    std::size_t kodSayisi = f.kodlar ? f.kodlar->size() : 0;
    // Reserved to the exact count so push_back never reallocates: kodAd and alanAd point into
    // these strings, and moving short strings on reallocation would move their characters.
    q.adlar.reserve(2 * kodSayisi);
    // The end bound is tested as "before the next second"; after the calendar's
    // last second every stored date-time passes it.
    std::optional<DateTime> bitisSonrasi;
    // Example: an end bound at hh:mm:59 becomes a strict bound at the next minute's :00, so a
    // stored time anywhere within that last second still passes.
    if (f.bitisTarihi && f.bitisTarihi->addSeconds(1).year <= 9999)
        bitisSonrasi = f.bitisTarihi->addSeconds(1);
    // Sized up front: every value is assigned in place.
    q.params.resize((f.plaka ? 1 : 0) + 2 * kodSayisi + (f.kOperator ? 1 : 0) + (f.baslangicTarihi ? 1 : 0) +
                    (bitisSonrasi ? 1 : 0));
    std::size_t n = 0;
    // Writes the next counted slot and stores the name as given, so names must be string literals
    // or strings held in adlar; the calls below follow the same conditions as the size expression.
    auto param = [&](const char* ad, std::string deger) {
        q.params[n].ad = ad;
        q.params[n].deger = std::move(deger);
        ++n;
    };
    // Leaves room for the :galan parameter that the code grouping appends after the counted slots.
    q.params.reserve(q.params.size() + 1);
    // A date bound without a plate: the date index drives the query, else the
    // planner walks every ended weighing through the flag index.
    const bool tarihten = (f.baslangicTarihi || f.bitisTarihi) && !f.plaka;
    // The second weighing is joined only when its operator or date is filtered on or grouped by;
    // otherwise the query reads cift_tarti alone.
    const bool t2 = f.kOperator || f.baslangicTarihi || f.bitisTarihi || grup == Grup::Operator;
    std::string from;
    switch (grup) {
    case Grup::Yok: from = "SELECT ct.id, ct.net"; break;
    case Grup::Plaka: from = "SELECT ct.id, ct.net, p.ad"; break;
    case Grup::Operator: from = "SELECT ct.id, ct.net, o.ad"; break;
    case Grup::Kod: from = "SELECT ct.id, ct.net, gk.ad"; break;
    }
    if (tarihten)
        from += " FROM tek_tarti t2 CROSS JOIN cift_tarti ct ON ct.tek_tarti2_id = t2.id";
    else if (t2)
        from += " FROM cift_tarti ct JOIN tek_tarti t2 ON t2.id = ct.tek_tarti2_id";
    else
        from += " FROM cift_tarti ct";
    // Driven by the date index, the grouping's tables follow in this order
    // (the planner would otherwise start from the codes and search the dates
    // once per link).
    const std::string join = tarihten ? " CROSS JOIN " : " JOIN ";
    // The code grouping joins link, code and field, keeping only codes whose field name equals
    // :galan; a weighing with several such codes gives one row per code.
    switch (grup) {
    case Grup::Yok: break;
    case Grup::Plaka: from += join + "plaka p ON p.id = ct.plaka_id"; break;
    case Grup::Operator: from += join + "koperator o ON o.id = t2.k_operator_id"; break;
    case Grup::Kod:
        from += join + "cift_tarti_kod gx ON gx.cift_tarti_id = ct.id" + join + "kod gk ON gk.id = gx.kod_id" + join +
                "kod_alan gka ON gka.id = gk.kod_alan_id AND gka.ad = :galan";
        break;
    }
    // Only rows with a flag above 1 are reported; tamamlanmisTartilariSil sets those flags to 0,
    // which takes the rows out of every report.
    std::string where = " WHERE ct.flag > 1";
    // An unknown plate makes the subquery NULL, which no row equals, so the report comes back
    // empty.
    if (f.plaka) {
        where += " AND ct.plaka_id = (SELECT id FROM plaka WHERE ad = :plaka)";
        param(":plaka", f.plaka->ad());
    }
    // Each code adds its own EXISTS, so a weighing must carry every listed code; two codes bind
    // :kod0, :alan0, :kod1 and :alan1.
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
        // A code without text, or without a field, binds the empty string.
        param(kodAd, k.ad().value_or(std::string()));
        param(alanAd, k.kodAlan() ? k.kodAlan()->str() : std::string());
    }
    if (f.kOperator) {
        where += " AND t2.k_operator_id = (SELECT id FROM koperator WHERE ad = :operator)";
        param(":operator", f.kOperator->str());
    }
    if (f.baslangicTarihi) {
        where += " AND t2.tarih_saat >= :bas";
        param(":bas", db::tarihMetni(*f.baslangicTarihi));
    }
    if (bitisSonrasi) {
        // Before the next second: a stored text is compared on its first 19 characters.
        where += " AND t2.tarih_saat < :bitis";
        param(":bitis", db::tarihMetni(*bitisSonrasi));
    }
    // The grouped field name is bound last, outside the counted slots, into the room reserved
    // above.
    if (grup == Grup::Kod) {
        q.params.emplace_back();
        q.params.back().ad = ":galan";
        q.params.back().deger = kodAlani;
    }
    // The ids are sorted by the reader: cheaper than SQLite's sorter.
    q.sql = from + where;
    return q;
}

// The plates, operators or codes of one field that a batch of filters differs
// in, when the filters agree on everything else; Grup::Yok when they do not.
struct Gruplama {
    Grup grup = Grup::Yok;
    // The field name shared by every filter of a code grouping; empty for the other groupings.
    std::string kodAlani;
    std::vector<std::string> anahtarlar;  // each filter's text, as the query binds it
};

// Chooses the grouping from the first filter: only a plate, only an operator, or exactly one code.
// Every filter must then be of the same kind, have the same start and end bounds and, for codes,
// the same field name; any mismatch returns the default value, Grup::Yok. Example: filters with
// plates A, B, A and equal dates give Grup::Plaka with keys A, B, A.
Gruplama gruplama(const std::vector<RaporFiltresi>& fs)
{
    Gruplama g;
    // An empty batch stays Grup::Yok, and raporlarVer then returns an empty vector.
    if (fs.empty())
        return g;
    const RaporFiltresi& ilk = fs.front();
    auto kodu = [](const RaporFiltresi& f) -> const Kod* {
        return f.kodlar && f.kodlar->size() == 1 ? &f.kodlar->front() : nullptr;
    };
    auto alanAdi = [](const Kod& k) { return k.kodAlan() ? k.kodAlan()->str() : std::string(); };
    Grup grup = Grup::Yok;
    if (ilk.plaka && !ilk.kodlar && !ilk.kOperator)
        grup = Grup::Plaka;
    else if (ilk.kOperator && !ilk.plaka && !ilk.kodlar)
        grup = Grup::Operator;
    else if (kodu(ilk) && !ilk.plaka && !ilk.kOperator)
        grup = Grup::Kod;
    else
        return g;
    // Codes group only within one field, taken from the first filter.
    const std::string alan = grup == Grup::Kod ? alanAdi(*kodu(ilk)) : std::string();
    for (const RaporFiltresi& f : fs) {
        if (f.baslangicTarihi != ilk.baslangicTarihi || f.bitisTarihi != ilk.bitisTarihi)
            return {};
        switch (grup) {
        case Grup::Plaka:
            if (!f.plaka || f.kodlar || f.kOperator)
                return {};
            g.anahtarlar.push_back(f.plaka->ad());
            break;
        case Grup::Operator:
            if (!f.kOperator || f.plaka || f.kodlar)
                return {};
            g.anahtarlar.push_back(f.kOperator->str());
            break;
        case Grup::Kod:
            if (!kodu(f) || f.plaka || f.kOperator || alanAdi(*kodu(f)) != alan)
                return {};
            // A code without text groups under the empty string.
            g.anahtarlar.push_back(kodu(f)->ad().value_or(std::string()));
            break;
        case Grup::Yok:
            return {};
        }
    }
    g.grup = grup;
    g.kodAlani = alan;
    return g;
}

}  // namespace

// Without a grouping, each filter runs its own query through raporVer. With one, a single query on
// the shared date bounds reads every finished weighing with its grouping text, and the rows are
// dealt out to the filters by that text; filters with the same key receive equal results.
std::vector<RaporVerisi> Database::raporlarVer(const std::vector<RaporFiltresi>& filtreler)
{
    Gruplama g = gruplama(filtreler);
    if (g.grup == Grup::Yok) {
        std::vector<RaporVerisi> out;
        out.reserve(filtreler.size());
        for (const RaporFiltresi& f : filtreler)
            out.push_back(raporVer(f));
        return out;
    }
    return islem("raporVer", [&] {
        if (!exists())
            throw std::runtime_error("veritabanı dosyası yok");
        RaporFiltresi taban;
        taban.baslangicTarihi = filtreler.front().baslangicTarihi;
        taban.bitisTarihi = filtreler.front().bitisTarihi;
        // Keys A, B, A give A mapped to {0, 2} and B mapped to {1}.
        std::map<std::string, std::vector<std::size_t>> sira;  // key -> the filters that ask for it
        for (std::size_t i = 0; i < g.anahtarlar.size(); ++i)
            sira[g.anahtarlar[i]].push_back(i);
        // (id, net) of every weighing of every key, in the order read.
        std::vector<std::vector<std::pair<std::int64_t, std::int64_t>>> satirlar(sira.size());
        std::map<std::string, std::size_t> yer;
        // Gives each distinct key a slot in key order: yer.size() is read before the insertion, so
        // A gets 0 and B gets 1.
        for (const auto& kv : sira)
            yer.emplace(kv.first, yer.size());
        {
            // A fresh connection for this query only; it goes out of scope at the end of the
            // block, before the results are assembled.
            auto baglanti = yeniBaglanti();
            db::Baglanti& b = *baglanti;
            RaporSorgusu q = raporSorgusu(taban, g.grup, g.kodAlani);
            SQLite::Statement& st = b.hazir(q.sql.c_str());
            b.bagla(st, q.params.data(), q.params.data() + q.params.size());
            std::string anahtar;
            while (st.executeStep()) {
                // The third column holds the plate, operator or code text; a NULL text matches no
                // filter.
                SQLite::Column c = st.getColumn(2);
                if (c.isNull())
                    continue;
                // The bytes are copied with their exact length, so the key compares byte for byte
                // with the filter's text.
                anahtar.assign(static_cast<const char*>(c.getBlob()), static_cast<std::size_t>(c.getBytes()));
                auto it = yer.find(anahtar);
                // Rows whose text no filter asked for are read and dropped.
                if (it == yer.end())
                    continue;
                satirlar[it->second].emplace_back(*db::kolonTamSayi(st, 0), db::kolonTamSayi(st, 1).value_or(0));
            }
            st.tryReset();
        }
        std::vector<RaporVerisi> out(filtreler.size());
        for (const auto& [anahtar, indeksler] : sira) {
            auto& v = satirlar[yer.at(anahtar)];
            // Sorted by id and then by net, so rows of one id sit next to each other for
            // std::unique.
            std::sort(v.begin(), v.end());
            // A weighing linked twice to codes of one text counts once, as in a single query.
            v.erase(std::unique(v.begin(), v.end(), [](const auto& a, const auto& c) { return a.first == c.first; }),
                    v.end());
            std::vector<std::int64_t> ids;
            ids.reserve(v.size());
            long long toplam = 0;
            for (const auto& [id, net] : v) {
                ids.push_back(id);
                // The sum is checked after each addition; an overflowing total fails the whole
                // batch.
                if (__builtin_add_overflow(toplam, net, &toplam))
                    throw std::runtime_error("rapor toplamı taşıyor");
            }
            for (std::size_t i : indeksler) {
                RaporVerisi& r = out[i];
                r.say = static_cast<long long>(ids.size());
                r.net = Agirlik(toplam);
                // Each filter gets its own lazily loaded list, built over a copy of the same ids.
                r.ciftTartilar = std::make_shared<CiftTartiCache>(path_, ids, kip_);
            }
        }
        return out;
    });
}

// Runs the filter's query on a fresh connection and returns the count, the summed net and a lazy
// list of the ids in ascending order.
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
        std::vector<std::pair<std::int64_t, std::int64_t>> satirlar;
        while (st.executeStep())
            satirlar.emplace_back(*db::kolonTamSayi(st, 0), db::kolonTamSayi(st, 1).value_or(0));
        st.tryReset();
        // Sorting the pairs puts the ids in ascending order, the order in which the lazy list
        // serves them.
        std::sort(satirlar.begin(), satirlar.end());
        std::vector<std::int64_t> ids;
        ids.reserve(satirlar.size());
        long long toplam = 0;
        for (const auto& [id, net] : satirlar) {
            ids.push_back(id);
            // The total is checked after each addition; an overflow fails the report.
            if (__builtin_add_overflow(toplam, net, &toplam))
                throw std::runtime_error("rapor toplamı taşıyor");
        }
        RaporVerisi v;
        v.say = static_cast<long long>(ids.size());
        v.net = Agirlik(toplam);
        v.ciftTartilar = std::make_shared<CiftTartiCache>(path_, std::move(ids), kip_);
        return v;
    });
}

// For tests: the SQL of a report query, to look at its query plan.
std::string raporSorgusuSql(const RaporFiltresi& f) { return raporSorgusu(f).sql; }

// Lists the waiting weighings in waiting-list order without loading them; the count is the number
// of waiting rows, and the records are read later through the waiting loader.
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

// Like kolonInt, but a NULL column throws.
std::int64_t kolonIntGerekli64(SQLite::Statement& st, int i)
{
    auto v = db::kolonTamSayi(st, i);
    if (!v)
        throw std::runtime_error("NULL tam sayı sütunu");
    return *v;
}

// Narrows the value to int with static_cast; callers use it for field ids and flags.
int kolonIntGerekli(SQLite::Statement& st, int i)
{
    auto v = db::kolonTamSayi(st, i);
    if (!v)
        throw std::runtime_error("NULL tam sayı sütunu");
    return static_cast<int>(*v);
}

// A NULL column gives no date; otherwise its text is parsed by db::tarihOku.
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

// Loads one weighing's codes, ordered by field id and then by link row, so codes keep their link
// order within each field.
std::vector<Kod> hizliKodlar(std::int64_t id, db::Baglanti& b)
{
    SQLite::Statement& st =
        b.hazir("SELECT ka.id, ka.ad, k.ad FROM cift_tarti_kod x JOIN kod k ON k.id = x.kod_id "
                "JOIN kod_alan ka ON ka.id = k.kod_alan_id WHERE x.cift_tarti_id = :id ORDER BY ka.id, x.rowid");
    db::Sifirla sifirla{st};
    b.bagla(st, {{":id", static_cast<long long>(id)}});
    std::vector<Kod> kodlar;
    while (b.adim(st))
        kodlar.emplace_back(KodAlan(kolonIntGerekli(st, 0), st.getColumn(1).getString()),
                            st.getColumn(2).getString(), true);
    return kodlar;
}

// The columns of the finished loader's row from column `o` on.
constexpr const char* BITMIS_KOLONLARI =
    "ct.fis_no, p.ad, ct.net, t1.agirlik, t1.tarih_saat, t1.kayit_no, o1.ad, t1.flag, "
    "t2.agirlik, t2.tarih_saat, t2.kayit_no, o2.ad, t2.flag, ct.flag FROM cift_tarti ct "
    "JOIN plaka p ON p.id = ct.plaka_id "
    "JOIN tek_tarti t1 ON t1.id = ct.tek_tarti1_id JOIN koperator o1 ON o1.id = t1.k_operator_id "
    "JOIN tek_tarti t2 ON t2.id = ct.tek_tarti2_id JOIN koperator o2 ON o2.id = t2.k_operator_id ";
// Both column lists end in a space so "WHERE" can follow directly; this one has seven columns,
// read by bekleyenSatiri from o to o + 6, against fourteen in the finished list.
constexpr const char* BEKLEYEN_KOLONLARI =
    "ct.fis_no, p.ad, t1.agirlik, t1.tarih_saat, t1.kayit_no, o1.ad, t1.flag FROM cift_tarti ct "
    "JOIN plaka p ON p.id = ct.plaka_id "
    "JOIN tek_tarti t1 ON t1.id = ct.tek_tarti1_id JOIN koperator o1 ON o1.id = t1.k_operator_id ";

// Reads the fourteen columns of BITMIS_KOLONLARI starting at o: o is 0 for the single loader and 1
// for the batch loader, whose first column is the id.
CiftTarti bitmisSatiri(SQLite::Statement& st, int o, std::int64_t id, std::vector<Kod> kodlar)
{
    std::optional<std::int64_t> fisNo = kolonInt(st, o);
    Plaka plaka(st.getColumn(o + 1).getString());
    std::optional<Agirlik> net;
    // A net of zero is read as no net.
    if (auto v = kolonInt(st, o + 2); v && *v != 0)
        net = Agirlik(*v);
    TekTarti t1(kolonAgirlik(st, o + 3), kolonTarih(st, o + 4), kolonInt(st, o + 5),
                KOperator(st.getColumn(o + 6).getString()), kolonIntGerekli(st, o + 7));
    TekTarti t2(kolonAgirlik(st, o + 8), kolonTarih(st, o + 9), kolonInt(st, o + 10),
                KOperator(st.getColumn(o + 11).getString()), kolonIntGerekli(st, o + 12));
    // A NULL pair flag stays empty.
    std::optional<int> flag;
    if (auto v = kolonInt(st, o + 13))
        flag = static_cast<int>(*v);
    return CiftTarti(id, fisNo, std::move(plaka), std::move(kodlar), std::move(t1), std::move(t2), std::move(net),
                     flag);
}

// Builds a waiting record from the first weighing only; the second weighing and the net are
// absent, and the flag is FLAG_BEKLIYOR whatever is stored.
CiftTarti bekleyenSatiri(SQLite::Statement& st, int o, std::int64_t id, std::vector<Kod> kodlar)
{
    std::optional<std::int64_t> fisNo = kolonInt(st, o);
    Plaka plaka(st.getColumn(o + 1).getString());
    TekTarti t1(kolonAgirlik(st, o + 2), kolonTarih(st, o + 3), kolonInt(st, o + 4),
                KOperator(st.getColumn(o + 5).getString()), kolonIntGerekli(st, o + 6));
    return CiftTarti(id, fisNo, std::move(plaka), std::move(kodlar), std::move(t1), std::nullopt, std::nullopt,
                     CiftTarti::FLAG_BEKLIYOR);
}

// " IN (?, ?, ...)" with n places.
std::string yerler(std::size_t n)
{
    // Example: n = 3 gives " IN (?, ?, ?)".
    std::string s = " IN (";
    for (std::size_t i = 0; i < n; ++i)
        s += i ? ", ?" : "?";
    return s + ")";
}

// The records of `ids` (at most CiftTartiCache::TOPLU, ascending) by two
// queries, in the order of `ids`; a missing one fails as the fast loader does.
std::vector<CiftTarti> topluYukle(const std::int64_t* ids, std::size_t n, db::Baglanti& b, bool bekleyen)
{
    // The SQL texts are built once with N places, so each statement text stays the same for every
    // batch size.
    constexpr std::size_t N = CiftTartiCache::TOPLU;
    static const std::string bitmisSql = std::string("SELECT ct.id, ") + BITMIS_KOLONLARI + "WHERE ct.id" + yerler(N);
    static const std::string bekleyenSql =
        std::string("SELECT ct.id, ") + BEKLEYEN_KOLONLARI + "WHERE ct.id" + yerler(N);
    static const std::string kodSql = "SELECT x.cift_tarti_id, ka.id, ka.ad, k.ad FROM cift_tarti_kod x "
                                      "JOIN kod k ON k.id = x.kod_id JOIN kod_alan ka ON ka.id = k.kod_alan_id "
                                      "WHERE x.cift_tarti_id" +
                                      yerler(N) + " ORDER BY x.cift_tarti_id, ka.id, x.rowid";
    // Example: with n = 3, places 4 to N all get ids[2]; n must be at least 1.
    auto bagla = [&](SQLite::Statement& st) {
        // The places beyond n repeat the last id: an IN list has no duplicates.
        for (std::size_t k = 0; k < N; ++k)
            st.bind(static_cast<int>(k + 1), static_cast<std::int64_t>(ids[std::min(k, n - 1)]));
    };
    // Codes are read first and grouped by weighing id, then moved into each record as it is built.
    std::map<std::int64_t, std::vector<Kod>> kodlar;
    {
        SQLite::Statement& st = b.hazir(kodSql.c_str());
        db::Sifirla sifirla{st};
        bagla(st);
        while (b.adim(st))
            kodlar[kolonIntGerekli64(st, 0)].emplace_back(KodAlan(kolonIntGerekli(st, 1), st.getColumn(2).getString()),
                                                          st.getColumn(3).getString(), true);
    }
    std::map<std::int64_t, CiftTarti> kayitlar;
    {
        SQLite::Statement& st = b.hazir(bekleyen ? bekleyenSql.c_str() : bitmisSql.c_str());
        db::Sifirla sifirla{st};
        bagla(st);
        while (b.adim(st)) {
            const std::int64_t id = kolonIntGerekli64(st, 0);
            auto k = kodlar.find(id);
            // A weighing with no links gets an empty code list.
            std::vector<Kod> kk = k == kodlar.end() ? std::vector<Kod>{} : std::move(k->second);
            kayitlar.emplace(id, bekleyen ? bekleyenSatiri(st, 1, id, std::move(kk))
                                          : bitmisSatiri(st, 1, id, std::move(kk)));
        }
    }
    std::vector<CiftTarti> out;
    out.reserve(n);
    // The output follows the order of ids, not the order the query returned.
    for (std::size_t k = 0; k < n; ++k) {
        auto it = kayitlar.find(ids[k]);
        if (it == kayitlar.end())
            throw std::runtime_error((bekleyen ? "bekleyen tartı yok: " : "bitmiş tartı yok: ") +
                                     std::to_string(ids[k]));
        out.push_back(it->second);
    }
    return out;
}

// Runs a single loader. Database errors are logged and rethrown unchanged; any other error is
// logged with the weighing id and handed to veritabaniHatasiAt.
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
        veritabaniHatasiAt(e);
    }
}

}  // namespace

// Loads one finished weighing by id on the caller's connection and reuses the prepared statement;
// a missing row throws, and hizli reports it.
CiftTarti Database::hizliGet_CiftTarti(std::int64_t id, db::Baglanti& b)
{
    return hizli("hizliGet_CiftTarti", id, [&] {
        static const std::string sql = std::string("SELECT ") + BITMIS_KOLONLARI + "WHERE ct.id = :id";
        SQLite::Statement& st = b.hazir(sql.c_str());
        db::Sifirla sifirla{st};
        b.bagla(st, {{":id", static_cast<long long>(id)}});
        if (!b.adim(st))
            throw std::runtime_error("bitmiş tartı yok: " + std::to_string(id));
        return bitmisSatiri(st, 0, id, hizliKodlar(id, b));
    });
}

// The waiting counterpart of hizliGet_CiftTarti: it reads only the first weighing's columns and
// throws when the id has no row.
CiftTarti Database::hizliGet_BekleyenCiftTarti(std::int64_t id, db::Baglanti& b)
{
    return hizli("hizliGet_BekleyenCiftTarti", id, [&] {
        static const std::string sql = std::string("SELECT ") + BEKLEYEN_KOLONLARI + "WHERE ct.id = :id";
        SQLite::Statement& st = b.hazir(sql.c_str());
        db::Sifirla sifirla{st};
        b.bagla(st, {{":id", static_cast<long long>(id)}});
        if (!b.adim(st))
            throw std::runtime_error("bekleyen tartı yok: " + std::to_string(id));
        return bekleyenSatiri(st, 0, id, hizliKodlar(id, b));
    });
}

// For each plate, in plate id order, finds the newest weighing by id: a waiting one in its waiting
// form, otherwise the full record. The value is empty when the plate has no weighing, or when the
// newest one is deleted or has a NULL flag. Keys are the plate texts.
std::map<std::string, std::optional<CiftTarti>> Database::enSonCiftTartilariGetir()
{
    return islem("enSonCiftTartilariGetir", [&] {
        if (!exists())
            throw std::runtime_error("veritabanı dosyası yok");
        auto baglanti = yeniBaglanti();
        db::Baglanti& b = *baglanti;
        // Every plate is read inside one read transaction, which the rollback at the end closes.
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
                // Reset before the loaders run their own statements on the same connection.
                st.tryReset();
                if (flag == CiftTarti::FLAG_BEKLIYOR)
                    son = hizliGet_BekleyenCiftTarti(id, b);
                else if (flag.value_or(CiftTarti::FLAG_SILINMIS) != CiftTarti::FLAG_SILINMIS)
                    son = hizliGet_CiftTarti(id, b);
            }
            // Also resets the statement when no row was found.
            st.tryReset();
            out[p.text(1)] = std::move(son);
        }
        b.rollback();
        return out;
    });
}

// Sets the flag of every finished weighing (flag above 1) to 0 in one transaction; the rows stay
// but drop out of reports.
void Database::tamamlanmisTartilariSil()
{
    islem("tamamlanmisTartilariSil", [&] {
        KendiBaglantisi k(*this);
        k.basla();
        k->calistir("UPDATE cift_tarti SET flag = 0 WHERE flag > 1");
        k.bitir();
    });
}

// Empties the weighings, their code links and the waiting list in one transaction; these
// statements leave plates, codes and single weighings untouched.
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

// Deletes a code by moving its links to the empty code of the same field, creating that empty code
// if needed, and then deleting the code row.
void Database::kodSil(const Kod& kod)
{
    islem("kodSil", [&] {
        // The empty code is never deleted: weighings would refer to a missing code.
        if (kod.bos())
            return;
        KendiBaglantisi k(*this);
        k.basla();
        // A code without a field or field name binds NULL, which no row equals, so it ends with
        // the field error.
        auto alan = k->ilkSatir("SELECT id FROM kod_alan WHERE ad = :ad",
                                {{":ad", kod.kodAlan() && kod.kodAlan()->ad() ? Deger(*kod.kodAlan()->ad())
                                                                              : Deger()}});
        if (!alan)
            throw std::runtime_error("kod alanı bulunamadı");
        long long alanId = alan->i64(0);
        // When a field has several empty codes, the lowest id is used.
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
        // No match, or several matches, throws before any link is moved.
        if (hedef.size() != 1)
            throw std::runtime_error("silinecek kod bulunamadı ya da birden çok");
        long long kodId = hedef.front().i64(0);
        // When the target is the empty code itself, nothing is changed.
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

// Drops the open connection; the next read reopens it through baglan.
void CiftTartiCache::baglantiyiBirak() noexcept { baglanti_.reset(); }

// The single-record loader used by at; the waiting list overrides it with the waiting loader.
CiftTarti CiftTartiCache::yukle(std::int64_t id, db::Baglanti& cursor)
{
    return Database::hizliGet_CiftTarti(id, cursor);
}

CiftTarti BekleyenCiftTartiCache::yukle(std::int64_t id, db::Baglanti& cursor)
{
    return Database::hizliGet_BekleyenCiftTarti(id, cursor);
}

// The batch loader used by sirayla. Errors are logged under the single loader's name; database
// errors are rethrown, and any others are handed to veritabaniHatasiAt.
std::vector<CiftTarti> CiftTartiCache::topluYukle(const std::int64_t* ids, std::size_t n, db::Baglanti& cursor)
{
    try {
        return zozere::topluYukle(ids, n, cursor, false);
    } catch (const DatabaseException& e) {
        veritabaniHatasiLogla("hizliGet_CiftTarti", e);
        throw;
    } catch (const std::exception& e) {
        veritabaniHatasiLogla("hizliGet_CiftTarti", e);
        veritabaniHatasiAt(e);
    }
}

std::vector<CiftTarti> BekleyenCiftTartiCache::topluYukle(const std::int64_t* ids, std::size_t n,
                                                          db::Baglanti& cursor)
{
    try {
        return zozere::topluYukle(ids, n, cursor, true);
    } catch (const DatabaseException& e) {
        veritabaniHatasiLogla("hizliGet_BekleyenCiftTarti", e);
        throw;
    } catch (const std::exception& e) {
        veritabaniHatasiLogla("hizliGet_BekleyenCiftTarti", e);
        veritabaniHatasiAt(e);
    }
}

// Visits every index in order, loading TOPLU records per batch. f gets nullptr for each record of
// a batch that failed with a database error, and when f returns false the walk stops and returns
// false. Example: if TOPLU were 100, 250 ids would be read at 0, 100 and 200, with n of 100, 100
// and 50.
bool CiftTartiCache::sirayla(const std::function<bool(std::size_t, const CiftTarti*)>& f)
{
    for (std::size_t bas = 0; bas < idList_.size(); bas += TOPLU) {
        const std::size_t n = std::min(TOPLU, idList_.size() - bas);
        std::vector<CiftTarti> parti;
        bool okundu = true;
        try {
            baglan();
            parti = topluYukle(idList_.data() + bas, n, *baglanti_);
            // Counts the loaded records; the window used by at is not touched.
            yuklenen_ += n;
        } catch (const BusyDatabaseException&) {
            throw;
        } catch (const DatabaseException&) {
            okundu = false;
        }
        for (std::size_t k = 0; k < n; ++k)
            if (!f(bas + k, okundu ? &parti[k] : nullptr))
                return false;
    }
    return true;
}

// Opens the connection once and keeps it. The file must exist as a regular file; Kip::Yabanci
// opens it in the Yabanci mode, and any other kind opens it read-write. Every failure is logged
// and turned into a plain DatabaseException.
void CiftTartiCache::baglan()
{
    if (baglanti_)
        return;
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

// Returns a record only when it lies in the current window; it never loads one.
std::optional<CiftTarti> CiftTartiCache::okunmus(std::size_t i)
{
    if (i >= bas_ && i < bas_ + pencere_.size())
        return pencere_[i - bas_];
    return std::nullopt;
}

// Serves index i from the window, or rebuilds the window as [i - genislik, i + genislik) clipped
// to the list, reusing records it already holds and loading the rest one by one. Example: if
// genislik were 10, i = 3 in 100 ids gives lo 0 and hi 13.
CiftTarti CiftTartiCache::at(std::size_t i)
{
    if (i >= idList_.size())
        throw std::out_of_range("lazy list index " + std::to_string(i));
    if (i >= bas_ && i < bas_ + pencere_.size())
        return pencere_[i - bas_];
    baglan();
    // Clipped at 0 so the unsigned subtraction cannot wrap; lo ≤ i < hi always holds, so i is in
    // the new window.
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
