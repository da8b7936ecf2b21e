// Many rows at once: the readers and the constant-tare store of an import and
// its save. Every statement is kept on the connection and stepped row by row,
// each record read by one joined query; the caller's watcher sees every row.
#include <exception>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "database.h"
#include "database_ic.h"

namespace zozere {

using db::bool01;
using db::bulunamadi;
using db::Deger;

namespace {

// Reports the running row count n to the watcher. An empty watcher is allowed and is simply not
// called, so every reader below may be given none.
void gozle(const Database::SatirGozcusu& gozcu, std::size_t n)
{
    if (gozcu)
        gozcu(n);
}

// The current row of a stepped statement, read by the rules of db::Row.
db::Row satir(SQLite::Statement& st)
{
    // Takes every column of the current row in SELECT order, so the indexes the readers use, such
    // as r.text(2) or r.i64(5), are positions in their own SELECT lists.
    std::vector<Deger> v;
    const int n = st.getColumnCount();
    v.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v.push_back(db::kolonDegeri(st, i));
    return db::Row(std::move(v));
}

// Prepares or reuses sql on the connection, binds params, runs it and returns b.sonId(). The
// INSERT callers take that value as the new row's id; the UPDATE caller ignores it.
long long calistirHazir(db::Baglanti& b, const char* sql, std::initializer_list<db::Param> params)
{
    SQLite::Statement& st = b.hazir(sql);
    db::Sifirla s{st};
    b.bagla(st, params);
    st.exec();
    return b.sonId();
}

// Operator columns at `i`: ad, sifre, silindi, birinci_tarti_silebilir.
KOperator operatorOku(const db::Row& r, std::size_t i)
{
    // Reads four consecutive columns starting at i; silindi and birinci_tarti_silebilir are true
    // for any nonzero integer. Callers pass the index of the ad column, e.g. 11 in the fixed-tare
    // query.
    return KOperator(r.text(i), r.optText(i + 1), r.i64(i + 2) != 0, r.i64(i + 3) != 0);
}

// Looks the operator up by name alone. No operator, or one without a name, gives nothing without
// running a query.
std::optional<long long> operatorId(db::Baglanti& b, const std::optional<KOperator>& o)
{
    if (!o || !o->ad())
        return std::nullopt;
    return db::hazirTekId(b, "SELECT id FROM koperator WHERE ad = :ad", {{":ad", *o->ad()}}, "operatör");
}

// Returns the id of an existing row with this name without updating its other columns; only an
// unknown name inserts a new row with all four columns. No operator or no name throws before any
// query runs.
long long operatorKaydet(db::Baglanti& b, const std::optional<KOperator>& o)
{
    if (!o || !o->ad())
        throw std::runtime_error("operatör yok");
    if (auto id = operatorId(b, o))
        return *id;
    return calistirHazir(b,
                         "INSERT INTO koperator (ad, sifre, silindi, birinci_tarti_silebilir) "
                         "VALUES (:ad, :sifre, :silindi, :silebilir)",
                         {{":ad", *o->ad()},
                          {":sifre", db::nullable(o->sifre())},
                          {":silindi", bool01(o->silindi())},
                          {":silebilir", bool01(o->birinciTartiSilebilir())}});
}

// A single weighing's five columns as stored: raw weight, date-time on its first
// 19 characters, record number, operator row, flag (NULLs as NULLs).
struct TekTartiAnahtari {
    Deger agirlik;
    Deger tarih;
    Deger kayitNo;
    // Holds the operator's row id, not its name, so two weighings match only when their operators
    // resolve to the same row.
    long long op = 0;
    Deger flag;
    // Member-wise equality: NULL equals only NULL and an integer never equals a text, so the
    // stored column types must match the ones anahtar builds.
    bool operator==(const TekTartiAnahtari&) const = default;
};

struct AnahtarHash {
    // Integers and texts get different offsets (3h+1 and 3h+2), so equal raw hashes of an integer
    // and a text rarely collide. Any other alternative, NULL included, hashes to 0.
    static std::size_t deger(const Deger& d)
    {
        if (auto* i = std::get_if<long long>(&d))
            return std::hash<long long>()(*i) * 3 + 1;
        if (auto* t = std::get_if<std::string>(&d))
            return std::hash<std::string>()(*t) * 3 + 2;
        return 0;
    }
    std::size_t operator()(const Deger& d) const { return deger(d); }
    // Starts from the operator id and folds in the four values in field order with a shift-and-add
    // mix. Equal keys give equal hashes because each part is hashed by value.
    std::size_t operator()(const TekTartiAnahtari& a) const
    {
        std::size_t h = std::hash<long long>()(a.op);
        for (const Deger* d : {&a.agirlik, &a.tarih, &a.kayitNo, &a.flag})
            h ^= deger(*d) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }
};

// Gives the second a weighing belongs to in the index: the date-time's text from db::tarihMetni,
// or NULL when it has none. saniyeler and the stored tarih column are compared in this form.
Deger tarihAnahtari(const TekTarti& t) { return t.tarihSaat() ? Deger(db::tarihMetni(*t.tarihSaat())) : Deger(); }

// Builds the key the way satirEkle reads it: weight, record number and flag as integers, and
// missing values as NULL. A stored weight of 1500 matches only Deger(1500LL); the same number kept
// as text would not match.
TekTartiAnahtari anahtar(const TekTarti& t, long long op)
{
    return {t.agirlik() ? Deger(static_cast<long long>(t.agirlik()->deger())) : Deger(), tarihAnahtari(t),
            t.kayitNo() ? Deger(static_cast<long long>(*t.kayitNo())) : Deger(), op,
            Deger(static_cast<long long>(t.flag()))};
}

}  // namespace

// Answers from memory whether a weighing equal to one being stored already exists. Only the
// seconds in saniyeler are loaded, their rows keyed by content. tekTartiDiziniOku fills it on the
// read connection, tazele updates it inside the write transaction, and eklendi records each row
// written.
struct Database::TekTartiDizini::Ic {
    // Seconds read: their 19-character text, or NULL for the rows without a date-time.
    std::unordered_set<Deger, AnahtarHash> saniyeler;
    // The lowest id of the stored rows of those seconds with each key.
    std::unordered_map<TekTartiAnahtari, long long, AnahtarHash> satirlar;
    // The table when they were read (rows, highest id): another program's rows
    // since are read again, by id, in the write transaction.
    std::optional<TabloIzi> iz;

    // Adds the row at the statement's current step; its columns must be in the listed order. If
    // two stored rows share a key with ids 7 then 3, the entry ends at 3 whatever the reading
    // order.
    void satirEkle(SQLite::Statement& st)
    {
        // id, agirlik, the first 19 characters of tarih_saat, kayit_no, k_operator_id, flag
        const Deger op = db::kolonDegeri(st, 4);
        if (!std::holds_alternative<long long>(op))
            return;  // no operator row: never equal to a weighing being stored
        TekTartiAnahtari a{db::kolonDegeri(st, 1), db::kolonDegeri(st, 2), db::kolonDegeri(st, 3),
                           std::get<long long>(op), db::kolonDegeri(st, 5)};
        const long long id = st.getColumn(0).getInt64();
        auto [it, yeni] = satirlar.try_emplace(std::move(a), id);
        if (!yeni && id < it->second)
            it->second = id;
    }

    // Every stored row of the second `tarih` (NULL: without a date-time).
    void saniyeOku(db::Baglanti& b, const Deger& tarih)
    {
        // A NULL key reads the rows without a date-time; a text key reads one second.
        const bool tarihli = !std::holds_alternative<std::monostate>(tarih);
        SQLite::Statement& st =
            b.hazir(tarihli ? "SELECT id, agirlik, substr(tarih_saat, 1, 19), kayit_no, k_operator_id, flag "
                              "FROM tek_tarti WHERE tarih_saat >= :t AND tarih_saat < :t2 "
                              "AND substr(tarih_saat, 1, 19) = :t"
                            : "SELECT id, agirlik, tarih_saat, kayit_no, k_operator_id, flag "
                              "FROM tek_tarti WHERE tarih_saat IS NULL");
        db::Sifirla s{st};
        if (tarihli) {
            const std::string& t = std::get<std::string>(tarih);
            const auto zaman = DateTime::parse(t);
            if (!zaman)
                throw std::runtime_error("okunamayan tarih: " + t);
            // The range t <= tarih_saat < t2 plus the substr test keeps every row whose first 19
            // characters are t, such as one with a fraction after the seconds. A text that
            // DateTime::parse rejects throws before any row is read.
            b.bagla(st, {{":t", t}, {":t2", db::tarihMetni(zaman->addSeconds(1))}});
        } else {
            b.bagla(st, {});
        }
        // Rows already in satirlar pass through satirEkle again, which keeps the lowest id, so
        // reading a second twice does no harm.
        while (b.adim(st))
            satirEkle(st);
    }

    // Returns the row count and the highest id of tek_tarti; an empty table gives (0, 0).
    static TabloIzi izOku(db::Baglanti& b)
    {
        SQLite::Statement& st = b.hazir("SELECT count(*), coalesce(max(id), 0) FROM tek_tarti");
        db::Sifirla s{st};
        b.bagla(st, {});
        if (!b.adim(st))
            throw std::runtime_error("sayılamadı");
        return TabloIzi(st.getColumn(0).getInt64(), st.getColumn(1).getInt64());
    }

    // What another program stored since the reading: rows added are read by id,
    // and when rows went too, every second is read again.
    void tazele(db::Baglanti& b)
    {
        // Unchanged figures mean the table has not changed since the last reading, so nothing more
        // is queried.
        const TabloIzi simdi = izOku(b);
        if (iz && simdi == *iz)
            return;
        long long eklenen = 0;
        if (iz) {
            // Only rows above the highest id seen can be new. Those belonging to seconds not in
            // saniyeler are counted but not kept.
            SQLite::Statement& st =
                b.hazir("SELECT id, agirlik, substr(tarih_saat, 1, 19), kayit_no, k_operator_id, flag "
                        "FROM tek_tarti WHERE id > :id");
            db::Sifirla s{st};
            b.bagla(st, {{":id", iz->second}});
            while (b.adim(st)) {
                ++eklenen;
                if (saniyeler.count(db::kolonDegeri(st, 2)))
                    satirEkle(st);
            }
        }
        // If the count grew by exactly the rows found, nothing was removed. With (100, 250) before
        // and (103, 260) now, three rows above id 250 make 103 and the map stands. (102, 260) with
        // the same three rows means a row went, so every loaded second is read again. Without
        // earlier figures the whole map is rebuilt.
        if (!iz || simdi.first != iz->first + eklenen) {
            satirlar.clear();
            for (const Deger& t : saniyeler)
                saniyeOku(b, t);
        }
        iz = simdi;
    }

    // A row this connection has just stored.
    void eklendi(TekTartiAnahtari a, long long id)
    {
        // try_emplace keeps an id already present, so the lowest id stays the answer.
        satirlar.try_emplace(std::move(a), id);
        // Counts this connection's own insert in the figures, e.g. (100, 250) with id 251 gives
        // (101, 251). The next tazele then does not take it for another program's row and reread
        // everything.
        if (iz)
            iz = TabloIzi(iz->first + 1, std::max(iz->second, id));
    }
};

// Constructor and destructor are defined here, where Ic is complete, because std::unique_ptr needs
// the full type to delete it.
Database::TekTartiDizini::TekTartiDizini() : ic_(std::make_unique<Ic>()) {}
Database::TekTartiDizini::~TekTartiDizini() = default;

namespace {

// The single weighing `t` by the dizin, or a new row (its operator stored first
// when it is not); `operatorler` holds the operator rows found so far.
long long tekTartiKaydet(db::Baglanti& b, Database::TekTartiDizini::Ic& dizin,
                         std::unordered_map<std::string, long long>& operatorler, const TekTarti& t)
{
    const std::optional<KOperator>& o = t.kOperator();
    if (!o || !o->ad())
        throw std::runtime_error("operatör yok");
    // operatorler maps names to row ids for one call of sabitDaralariYaz, so each operator name is
    // looked up or inserted at most once per batch.
    auto op = operatorler.find(*o->ad());
    // An operator stored just now has no weighing yet.
    bool yeniOperator = false;
    // An operator not yet seen in this batch is found by name or, when absent, inserted by
    // operatorKaydet. Either way its id is cached.
    if (op == operatorler.end()) {
        std::optional<long long> id = operatorId(b, o);
        yeniOperator = !id;
        op = operatorler.emplace(*o->ad(), id ? *id : operatorKaydet(b, o)).first;
    }
    TekTartiAnahtari a = anahtar(t, op->second);
    // A freshly inserted operator owns no stored weighing, so the index lookup is skipped.
    // Otherwise an equal stored weighing is reused and no row is written.
    if (!yeniOperator)
        if (auto it = dizin.satirlar.find(a); it != dizin.satirlar.end())
            return it->second;
    const long long id = calistirHazir(b,
                                       "INSERT INTO tek_tarti (agirlik, tarih_saat, kayit_no, k_operator_id, flag) "
                                       "VALUES (:a, :t, :k, :o, :f)",
                                       {{":a", a.agirlik}, {":t", a.tarih}, {":k", a.kayitNo}, {":o", a.op},
                                        {":f", a.flag}});
    // Registers the new row, so a later fixed tare in the same batch with an equal weighing reuses
    // it instead of inserting another.
    dizin.eklendi(std::move(a), id);
    return id;
}

}  // namespace

std::vector<Plaka> Database::getAll_Plaka(const SatirGozcusu& gozcu)
{
    return islem("getAll_Plaka", [&] {
        auto& b = okuma();
        std::vector<Plaka> out;
        // The count only sizes the vector; zero or no answer leaves it unreserved.
        if (auto n = db::hazirTekId(b, "SELECT count(*) FROM plaka", {}, "sayı"); n && *n > 0)
            out.reserve(static_cast<std::size_t>(*n));
        SQLite::Statement& st = b.hazir("SELECT ad FROM plaka ORDER BY id");
        db::Sifirla s{st};
        b.bagla(st, {});
        while (b.adim(st)) {
            const SQLite::Column c = st.getColumn(0);
            // Text columns are copied straight from the column's bytes; any other stored type goes
            // through db::Row's text rules.
            if (c.isText())
                out.emplace_back(std::string_view(c.getText(), static_cast<std::size_t>(c.getBytes())));
            else
                out.emplace_back(db::Row({db::kolonDegeri(st, 0)}).text(0));
            // The watcher receives the running total: 1, 2, 3 and so on.
            gozle(gozcu, out.size());
        }
        return out;
    });
}

std::vector<Kod> Database::getAll_Kod(const KodAlan& kodAlan, const SatirGozcusu& gozcu)
{
    return islem("getAll_Kod", [&] {
        auto& b = okuma();
        std::optional<long long> alan;
        // A kodAlan without a name, or whose name matches no kod_alan row, leaves alan empty and
        // leads to bulunamadi.
        if (kodAlan.ad())
            alan = db::hazirTekId(b, "SELECT id FROM kod_alan WHERE ad = :ad", {{":ad", *kodAlan.ad()}}, "kod alanı");
        if (!alan)
            bulunamadi("kod alanı '" + kodAlan.str() + "'");
        std::vector<Kod> out;
        SQLite::Statement& st = b.hazir("SELECT ad, gorunur FROM kod WHERE kod_alan_id = :alan ORDER BY id");
        db::Sifirla s{st};
        b.bagla(st, {{":alan", *alan}});
        while (b.adim(st)) {
            const db::Row r = satir(st);
            // Every Kod is built with the caller's kodAlan object, and gorunur is true for any
            // nonzero value.
            out.emplace_back(kodAlan, r.text(0), r.i64(1) != 0);
            gozle(gozcu, out.size());
        }
        return out;
    });
}

std::vector<SabitDara> Database::getAll_SabitDara(const SatirGozcusu& gozcu)
{
    return islem("getAll_SabitDara", [&] {
        auto& b = okuma();
        std::vector<SabitDara> out;
        // The LEFT JOINs keep a fixed tare whose plate, weighing or operator row is missing. The
        // NULL ids at columns 1, 4 and 10 then lead to bulunamadi with the id that was looked for,
        // from columns 0, 3 and 8.
        SQLite::Statement& st = b.hazir(
            "SELECT s.plaka_id, p.id, p.ad, s.tek_tarti_id, t.id, t.agirlik, t.tarih_saat, t.kayit_no, "
            "t.k_operator_id, t.flag, o.id, o.ad, o.sifre, o.silindi, o.birinci_tarti_silebilir "
            "FROM sabit_dara s LEFT JOIN plaka p ON p.id = s.plaka_id "
            "LEFT JOIN tek_tarti t ON t.id = s.tek_tarti_id LEFT JOIN koperator o ON o.id = t.k_operator_id "
            "ORDER BY s.id");
        db::Sifirla s{st};
        b.bagla(st, {});
        while (b.adim(st)) {
            const db::Row r = satir(st);
            if (r.isNull(1))
                bulunamadi("plaka " + std::to_string(r.i64(0)));
            if (r.isNull(4))
                bulunamadi("tek tartı " + std::to_string(r.i64(3)));
            if (r.isNull(10))
                bulunamadi("operatör " + std::to_string(r.i64(8)));
            std::optional<Agirlik> agirlik;
            if (!r.isNull(5))
                agirlik = db::tekTartiAgirligi(b, r.i64(5));
            // Columns 6, 7, 9 and 11-14 are the weighing's date-time, record number, flag and
            // operator.
            out.emplace_back(Plaka(r.text(2)), TekTarti(agirlik, db::tarihOku(r.optText(6)), r.optInt(7),
                                                        operatorOku(r, 11), static_cast<int>(r.i64(9))));
            gozle(gozcu, out.size());
        }
        return out;
    });
}

std::vector<TartiKacirma> Database::getAll_TartiKacirma(const SatirGozcusu& gozcu)
{
    return islem("getAll_TartiKacirma", [&] {
        auto& b = okuma();
        std::vector<TartiKacirma> out;
        SQLite::Statement& st = b.hazir(
            "SELECT x.id, x.k_operator_id, x.tarih, x.durum, x.plaka_id, x.gozlenen_max_agirlik, p.id, p.ad, "
            "o.id, o.ad, o.sifre, o.silindi, o.birinci_tarti_silebilir "
            "FROM tarti_kacirma x LEFT JOIN koperator o ON o.id = x.k_operator_id "
            "LEFT JOIN plaka p ON p.id = x.plaka_id ORDER BY x.id");
        db::Sifirla s{st};
        b.bagla(st, {});
        while (b.adim(st)) {
            const db::Row r = satir(st);
            std::optional<Plaka> plaka;
            // A NULL plaka_id means no plate, but a plaka_id whose plate row is missing leads to
            // bulunamadi. A missing operator row is never accepted.
            if (!r.isNull(4)) {
                if (r.isNull(6))
                    bulunamadi("plaka " + std::to_string(r.i64(4)));
                plaka = Plaka(r.text(7));
            }
            if (r.isNull(8))
                bulunamadi("operatör " + std::to_string(r.i64(1)));
            std::optional<Agirlik> max;
            // The observed maximum stays absent when NULL; otherwise it is taken as a raw Agirlik
            // value.
            if (!r.isNull(5))
                max = Agirlik(r.i64(5));
            out.emplace_back(operatorOku(r, 9), db::tarihOku(r.optText(2)), static_cast<int>(r.i64(3)), plaka, max);
            // The row id is set after construction, as the constructor takes none.
            out.back().setId(r.i64(0));
            gozle(gozcu, out.size());
        }
        return out;
    });
}

void Database::tekTartiDiziniOku(TekTartiDizini& dizin, std::span<const SabitDara> daralar,
                                 const SatirGozcusu& gozcu)
{
    islem("tekTartiDiziniOku", [&] {
        auto& b = okuma();
        TekTartiDizini::Ic& ic = *dizin.ic_;
        // The table's figures before its rows: what is stored in between is read again.
        if (!ic.iz) {
            // This runs on first use, or after a failed write cleared the figures; the map is then
            // emptied and every known second is read again.
            ic.iz = TekTartiDizini::Ic::izOku(b);
            ic.satirlar.clear();
            for (const Deger& t : ic.saniyeler)
                ic.saniyeOku(b, t);
        }
        std::size_t n = 0;
        for (const SabitDara& s : daralar) {
            // insert(...).second is true only for a second not loaded yet, so many weighings in
            // one second read it once. A dara without a weighing still counts for the watcher.
            if (s.tekTarti() && ic.saniyeler.insert(tarihAnahtari(*s.tekTarti())).second)
                ic.saniyeOku(b, tarihAnahtari(*s.tekTarti()));
            gozle(gozcu, ++n);
        }
    });
}

std::vector<SabitDara> Database::sabitDaralariYaz(std::span<const SabitDara> daralar, bool uzerineYaz,
                                                  const SatirGozcusu& gozcu, TekTartiDizini* dizin)
{
    // Without a caller's index, one is built for just these daralar in its own read call, before
    // the write transaction begins. tazele then catches whatever was stored in between.
    std::optional<TekTartiDizini> kendi;
    if (!dizin) {
        kendi.emplace();
        tekTartiDiziniOku(*kendi, daralar, gozcu);
        dizin = &*kendi;
    }
    return islem("sabitDaralariYaz", [&] {
        auto& b = yazma();
        TekTartiDizini::Ic& ic = *dizin->ic_;
        // Brings the index up to date inside the write transaction, before any lookup relies on
        // it.
        ic.tazele(b);
        // Rows written before a failure may be rolled back: the next use reads every second again.
        struct Bozuk {
            TekTartiDizini::Ic& ic;
            // Counting uncaught exceptions at construction lets the destructor tell whether this
            // scope is being left by a throw, even when it runs during another exception's
            // unwinding.
            int istisna = std::uncaught_exceptions();
            ~Bozuk()
            {
                if (std::uncaught_exceptions() > istisna) {
                    ic.iz.reset();
                    ic.satirlar.clear();
                }
            }
        } bozuk{ic};
        // Holds the operator ids found or inserted during this call only.
        std::unordered_map<std::string, long long> operatorler;
        std::vector<SabitDara> yerineKonan;
        std::size_t n = 0;
        for (const SabitDara& s : daralar) {
            if (!s.plaka())
                throw std::runtime_error("plaka yok");
            if (!s.tekTarti())
                throw std::runtime_error("sabit darada tartı yok");
            // Every weighing must belong to a second loaded into the index, or an equal stored row
            // could be missed; so the whole call fails instead.
            if (!ic.saniyeler.count(tarihAnahtari(*s.tekTarti())))
                throw std::runtime_error("tek tartı dizininde olmayan saniye");
            std::optional<long long> plaka = db::plakaId(b, s.plaka());
            std::optional<long long> kayitli;
            if (plaka)
                kayitli = db::hazirTekId(b, "SELECT id FROM sabit_dara WHERE plaka_id = :p", {{":p", *plaka}},
                                         "sabit dara");
            // A plate that already has a fixed tare is skipped unless uzerineYaz. Nothing is
            // written for it, not even its operator or weighing, but the watcher still counts it.
            if (kayitli && !uzerineYaz) {
                gozle(gozcu, ++n);
                continue;
            }
            // A plate without a row gets one here; it cannot have a fixed tare yet, so the INSERT
            // branch below follows.
            if (!plaka)
                plaka = calistirHazir(b, "INSERT INTO plaka (ad) VALUES (:ad)", {{":ad", s.plaka()->ad()}});
            const long long tt = tekTartiKaydet(b, ic, operatorler, *s.tekTarti());
            // Overwriting points the existing fixed tare at the weighing and puts a copy of the
            // input in yerineKonan. If one batch holds two daralar for the same plate, the second
            // finds the first's row and is either skipped or listed as replacing it.
            if (kayitli) {
                calistirHazir(b, "UPDATE sabit_dara SET tek_tarti_id = :t WHERE id = :id", {{":t", tt}, {":id", *kayitli}});
                yerineKonan.push_back(s);
            } else {
                calistirHazir(b, "INSERT INTO sabit_dara (plaka_id, tek_tarti_id) VALUES (:p, :t)",
                              {{":p", *plaka}, {":t", tt}});
            }
            gozle(gozcu, ++n);
        }
        return yerineKonan;
    });
}

Database::TabloIzi Database::tabloIzi(Tablo tablo)
{
    return islem("tabloIzi", [&] {
        // Any Tablo other than Plaka reads kod. The pair is (row count, highest id), and both are
        // 0 for an empty table.
        const char* sql = tablo == Tablo::Plaka ? "SELECT count(*), coalesce(max(id), 0) FROM plaka"
                                                : "SELECT count(*), coalesce(max(id), 0) FROM kod";
        auto& b = okuma();
        SQLite::Statement& st = b.hazir(sql);
        db::Sifirla s{st};
        b.bagla(st, {});
        if (!b.adim(st))
            throw std::runtime_error("sayılamadı");
        return TabloIzi(st.getColumn(0).getInt64(), st.getColumn(1).getInt64());
    });
}

}  // namespace zozere
