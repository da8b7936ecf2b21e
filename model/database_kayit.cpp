// Record mapping: every record stored and found again by its natural key.
#include <stdexcept>

#include "database.h"
#include "database_ic.h"

namespace zozere {

namespace db {

// Throws a plain std::runtime_error whose message is the given description followed by the word
// for "not found". Inside islem this is not a DatabaseException, so it is logged and passed to
// veritabaniHatasiAt like any other failure of this file.
void bulunamadi(const std::string& ne) { throw std::runtime_error(ne + " bulunamadı"); }

// A missing value is stored as NULL; true and false become the integers 1 and 0. Row::i64 reads a
// NULL back as 0, so a NULL written here reads as false.
Deger bool01(std::optional<bool> b) { return b ? Deger(static_cast<long long>(*b ? 1 : 0)) : Deger(); }

std::optional<long long> hazirTekId(Baglanti& b, const char* sql, std::initializer_list<Param> params,
                                    const char* ne)
{
    // The statement is prepared once per connection and kept there. Sifirla resets it however this
    // function ends: by returning, by finding no row, or by throwing on a second row. A statement
    // left on a row would otherwise keep its read lock.
    SQLite::Statement& st = b.hazir(sql);
    Sifirla s{st};
    b.bagla(st, params);
    if (!b.adim(st))
        return std::nullopt;
    // The id is taken from the first row before stepping again. The second step serves only to
    // find out whether another row matched.
    long long id = st.getColumn(0).getInt64();
    // A second row means the natural key is not unique in the file. The query fails rather than
    // picking one row at random.
    if (b.adim(st))
        throw std::runtime_error(std::string("birden çok ") + ne + " satırı eşleşti");
    return id;
}

// Unlike the optional overload, this one never yields NULL. It always stores 1 or 0.
Deger bool01(bool b) { return static_cast<long long>(b ? 1 : 0); }

namespace {

// Works on rows already read whole by sorgu. Zero rows gives no id, exactly one row gives its
// first column, and two or more rows throw with `ne` naming the record kind.
std::optional<long long> tekId(const std::vector<Row>& rows, const char* ne)
{
    if (rows.empty())
        return std::nullopt;
    if (rows.size() > 1)
        throw std::runtime_error(std::string("birden çok ") + ne + " satırı eşleşti");
    return rows.front().i64(0);
}

// The same look-ups and inserts run once per row of an import: their statements
// are prepared once per connection and reset after each use (hazirTekId too).

void hazirCalistir(Baglanti& b, const char* sql, std::initializer_list<Param> params)
{
    // Used for inserts and other statements that return no rows. The kept statement is bound
    // afresh on every call and reset by Sifirla even when exec throws.
    SQLite::Statement& st = b.hazir(sql);
    Sifirla s{st};
    b.bagla(st, params);
    st.exec();
}

// A missing date-time is bound as NULL. A present one is bound as its stored text.
Deger tarihDegeri(const std::optional<DateTime>& t)
{
    return t ? Deger(tarihMetni(*t)) : Deger();
}

}  // namespace

// The stored text is whatever DateTime::str produces. Look-ups compare it against the first 19
// characters of stored values, so both sides must share that form.
std::string tarihMetni(const DateTime& t) { return t.str(); }

// NULL stays absent. Only the first 19 characters are parsed, so anything stored after the seconds
// is ignored. Text that still does not parse throws with the whole stored value, so damaged rows
// are not read as missing dates.
std::optional<DateTime> tarihOku(const std::optional<std::string>& s)
{
    if (!s)
        return std::nullopt;
    auto t = DateTime::parse(std::string_view(*s).substr(0, 19));
    if (!t)
        throw std::runtime_error("okunamayan tarih: " + *s);
    return t;
}

// The cache has two levels. An empty outer optional means the row has not been read yet on this
// connection. An empty inner optional means the row is missing or its division is NULL. Either of
// the last two cases is remembered and not queried again.
std::optional<Agirlik> bilgiTaksimati(Baglanti& b)
{
    if (!b.taksimatCache) {
        // Only information row 1 is consulted. insert_DatabaseBilgi always writes the row with id
        // 1.
        auto row = b.ilkSatir("SELECT taksimat FROM database_bilgi WHERE id = 1");
        b.taksimatCache = row ? row->optText(0) : std::nullopt;
    }
    if (!*b.taksimatCache)
        return std::nullopt;
    return Agirlik::fromString(**b.taksimatCache);
}

// A raw stored weight takes its unit and decimal-point position from the file's division when one
// is recorded. Otherwise it is built with the defaults of Agirlik::withoutDivision.
Agirlik tekTartiAgirligi(Baglanti& b, long long deger)
{
    auto d = bilgiTaksimati(b);
    if (d)
        return Agirlik::withoutDivision(deger, d->birim(), d->noktaninYeri());
    return Agirlik::withoutDivision(deger);
}

// An absent plate has no id and runs no query. A present plate is matched on its exact text. More
// than one match throws.
std::optional<long long> plakaId(Baglanti& b, const std::optional<Plaka>& p)
{
    if (!p)
        return std::nullopt;
    return hazirTekId(b, "SELECT id FROM plaka WHERE ad = :ad", {{":ad", p->ad()}}, "plaka");
}

namespace {

// An operator without a name cannot be matched. It yields no id, the same as an absent operator.
std::optional<long long> operatorId(Baglanti& b, const std::optional<KOperator>& o)
{
    if (!o || !o->ad())
        return std::nullopt;
    return hazirTekId(b, "SELECT id FROM koperator WHERE ad = :ad", {{":ad", *o->ad()}}, "operatör");
}

// Code fields are matched only by their text. A field without text is treated like a missing
// field.
std::optional<long long> kodAlanId(Baglanti& b, const std::optional<KodAlan>& k)
{
    if (!k || !k->ad())
        return std::nullopt;
    return hazirTekId(b, "SELECT id FROM kod_alan WHERE ad = :ad", {{":ad", *k->ad()}}, "kod alanı");
}

// The id is only looked up within one field. The same text may exist under several fields.
std::optional<long long> kodIdAlanda(Baglanti& b, long long alanId, const std::optional<std::string>& ad)
{
    if (!ad)
        return std::nullopt;
    // By the text's index: a field holds thousands of codes.
    return hazirTekId(b, "SELECT id FROM kod WHERE ad = :ad AND +kod_alan_id = :alan",
                      {{":ad", *ad}, {":alan", alanId}}, "kod");
}

// All five columns; the date-time on its first 19 characters, NULLs matched as
// NULLs; identical rows resolve to the lowest id.
std::optional<long long> tekTartiId(Baglanti& b, const std::optional<TekTarti>& t)
{
    // A weighing can only match a stored row if its operator is already stored. With no operator
    // id there is nothing to compare against, so the weighing counts as not stored.
    if (!t)
        return std::nullopt;
    auto op = operatorId(b, t->kOperator());
    if (!op)
        return std::nullopt;
    // Weight and record number are bound as NULL when absent. The query compares them with IS, so
    // a stored NULL matches a NULL here and a value matches only the same value.
    Deger agirlik = t->agirlik() ? Deger(static_cast<long long>(t->agirlik()->deger())) : Deger();
    Deger kayitNo = t->kayitNo() ? Deger(static_cast<long long>(*t->kayitNo())) : Deger();
    Deger flag = static_cast<long long>(t->flag());
    std::vector<Row> rows;
    // Example: for a time whose stored text ends in 10:15:30, :t2 is the text for 10:15:31. The
    // range keeps rows within that second, and the substr comparison then demands the exact
    // 19-character text.
    if (t->tarihSaat()) {
        // The date index narrows to one second; the operator's index would not.
        rows = b.sorgu("SELECT id FROM tek_tarti WHERE tarih_saat >= :t AND tarih_saat < :t2 "
                       "AND substr(tarih_saat, 1, 19) = :t AND agirlik IS :a AND kayit_no IS :k "
                       "AND +k_operator_id = :o AND flag IS :f ORDER BY id LIMIT 1",
                       {{":t", tarihMetni(*t->tarihSaat())},
                        {":t2", tarihMetni(t->tarihSaat()->addSeconds(1))},
                        {":a", agirlik},
                        {":k", kayitNo},
                        {":o", *op},
                        {":f", flag}});
    } else {
        // Without a date-time the row must have a NULL date-time too. Operator equality alone does
        // the narrowing here.
        rows = b.sorgu("SELECT id FROM tek_tarti WHERE tarih_saat IS NULL AND agirlik IS :a "
                       "AND kayit_no IS :k AND k_operator_id = :o AND flag IS :f ORDER BY id LIMIT 1",
                       {{":a", agirlik}, {":k", kayitNo}, {":o", *op}, {":f", flag}});
    }
    // LIMIT 1 with ORDER BY id leaves at most one row: the lowest id among identical rows.
    if (rows.empty())
        return std::nullopt;
    return rows.front().i64(0);
}

std::optional<long long> tartiKacirmaId(Baglanti& b, const TartiKacirma& t)
{
    // An unstored operator means no missed-weighing row can refer to it, so the look-up stops
    // early.
    auto op = operatorId(b, t.kOperator());
    if (!op)
        return std::nullopt;
    // A record with an id is its own row: another station's record of the same
    // operator and second is another row. Operator and time must still match,
    // so that a row id given again after a deletion never names another record.
    return tekId(b.sorgu("SELECT id FROM tarti_kacirma WHERE k_operator_id = :o "
                         "AND substr(tarih, 1, 19) IS :t AND (:id IS NULL OR id = :id)",
                         {{":o", *op}, {":t", tarihDegeri(t.tarih())}, {":id", t.id() ? Deger(*t.id()) : Deger()}}),
                 "tartı kaçırma");
}

// Resolves a plate by its row id. A dangling id throws rather than yielding an empty plate.
Plaka plakaGetir(Baglanti& b, long long id)
{
    auto row = b.ilkSatir("SELECT ad FROM plaka WHERE id = :id", {{":id", id}});
    if (!row)
        bulunamadi("plaka " + std::to_string(id));
    return Plaka(row->text(0));
}

// The password is optional. Both flags read a NULL as false, through Row::i64 reading NULL as 0.
KOperator operatorGetir(Baglanti& b, long long id)
{
    auto row = b.ilkSatir("SELECT ad, sifre, silindi, birinci_tarti_silebilir FROM koperator WHERE id = :id",
                          {{":id", id}});
    if (!row)
        bulunamadi("operatör " + std::to_string(id));
    return KOperator(row->text(0), row->optText(1), row->i64(2) != 0, row->i64(3) != 0);
}

// A NULL weight stays absent. A stored weight is rebuilt in the file's division. The operator is
// loaded by its id, and an id that names no operator throws.
TekTarti tekTartiGetir(Baglanti& b, long long id)
{
    auto row = b.ilkSatir(
        "SELECT agirlik, tarih_saat, kayit_no, k_operator_id, flag FROM tek_tarti WHERE id = :id",
        {{":id", id}});
    if (!row)
        bulunamadi("tek tartı " + std::to_string(id));
    std::optional<Agirlik> agirlik;
    if (!row->isNull(0))
        agirlik = tekTartiAgirligi(b, row->i64(0));
    return TekTarti(agirlik, tarihOku(row->optText(1)), row->optInt(2), operatorGetir(b, row->i64(3)),
                    static_cast<int>(row->i64(4)));
}

// The codes linked to a double weighing, each at position field number - 1.
std::vector<Kod> kodlarGetir(Baglanti& b, long long ciftTartiId)
{
    // LEFT JOINs keep links whose code or field row is missing. The loop below then rejects such a
    // link instead of dropping it silently.
    auto rows = b.sorgu(
        "SELECT k.id, k.ad, k.gorunur, ka.id, ka.ad FROM cift_tarti_kod x "
        "LEFT JOIN kod k ON k.id = x.kod_id LEFT JOIN kod_alan ka ON ka.id = k.kod_alan_id "
        "WHERE x.cift_tarti_id = :id ORDER BY x.rowid",
        {{":id", ciftTartiId}});
    // One slot per link. Each link's field id is its position, so n links must fill positions 1 to
    // n exactly once.
    std::vector<std::optional<Kod>> yer(rows.size());
    for (const Row& r : rows) {
        if (r.isNull(0) || r.isNull(3))
            throw std::runtime_error("tartı " + std::to_string(ciftTartiId) + " olmayan bir koda bağlı");
        long long no = r.i64(3);
        // Example: with three links, field ids 1, 3 and 2 fill all three slots. A field id of 4,
        // 0, or a repeated 2 throws. Because n distinct positions among n slots leave none empty,
        // every slot is filled once the loop ends.
        if (no < 1 || no > static_cast<long long>(yer.size()) || yer[no - 1])
            throw std::runtime_error("tartı " + std::to_string(ciftTartiId) +
                                     " için geçersiz kod alanı konumu " + std::to_string(no));
        yer[no - 1] = Kod(KodAlan(static_cast<int>(no), r.text(4)), r.text(1), r.i64(2) != 0);
    }
    std::vector<Kod> out;
    out.reserve(yer.size());
    // Each slot is known to hold a code here, so dereferencing is valid.
    for (auto& k : yer)
        out.push_back(std::move(*k));
    return out;
}

// Returns the id of an existing plate with the same text, or inserts one and returns the new row
// id. A missing plate is an error rather than a NULL link.
long long plakaKaydet(Baglanti& b, const std::optional<Plaka>& p)
{
    if (!p)
        throw std::runtime_error("plaka yok");
    if (auto id = plakaId(b, p))
        return *id;
    b.calistir("INSERT INTO plaka (ad) VALUES (:ad)", {{":ad", p->ad()}});
    return b.sonId();
}

// Find-or-insert by name. A found operator's stored password and flags are left as they are, not
// overwritten by this object's values.
long long operatorKaydet(Baglanti& b, const std::optional<KOperator>& o)
{
    if (!o || !o->ad())
        throw std::runtime_error("operatör yok");
    if (auto id = operatorId(b, o))
        return *id;
    b.calistir("INSERT INTO koperator (ad, sifre, silindi, birinci_tarti_silebilir) "
               "VALUES (:ad, :sifre, :silindi, :silebilir)",
               {{":ad", *o->ad()},
                {":sifre", nullable(o->sifre())},
                {":silindi", bool01(o->silindi())},
                {":silebilir", bool01(o->birinciTartiSilebilir())}});
    return b.sonId();
}

// With herZamanYeni false, an identical stored weighing is reused. With it true, a new row is
// always inserted. The operator is found or inserted before the weighing refers to it.
long long tekTartiKaydet(Baglanti& b, const TekTarti& t, bool herZamanYeni)
{
    if (!herZamanYeni)
        if (auto id = tekTartiId(b, t))
            return *id;
    long long op = operatorKaydet(b, t.kOperator());
    b.calistir("INSERT INTO tek_tarti (agirlik, tarih_saat, kayit_no, k_operator_id, flag) "
               "VALUES (:a, :t, :k, :o, :f)",
               {{":a", t.agirlik() ? Deger(static_cast<long long>(t.agirlik()->deger())) : Deger()},
                {":t", tarihDegeri(t.tarihSaat())},
                {":k", t.kayitNo() ? Deger(static_cast<long long>(*t.kayitNo())) : Deger()},
                {":o", op},
                {":f", static_cast<long long>(t.flag())}});
    return b.sonId();
}

// A code's field must already be stored. This never creates a field, and a missing one throws
// naming the field's text.
long long alanGerekli(Baglanti& b, const std::optional<KodAlan>& k)
{
    auto id = kodAlanId(b, k);
    if (!id)
        bulunamadi("kod alanı '" + (k ? k->str() : std::string()) + "'");
    return *id;
}

// Find-or-insert within one field. A found code keeps its stored visibility flag.
long long kodKaydetAlanda(Baglanti& b, long long alanId, const Kod& k)
{
    if (!k.ad())
        throw std::runtime_error("kod metni yok");
    if (auto id = kodIdAlanda(b, alanId, k.ad()))
        return *id;
    b.calistir("INSERT INTO kod (ad, kod_alan_id, gorunur) VALUES (:ad, :alan, :g)",
               {{":ad", *k.ad()}, {":alan", alanId}, {":g", bool01(k.gorunur())}});
    return b.sonId();
}

// A NULL or zero net both read as no net. A net of exactly zero therefore does not survive a round
// trip.
std::optional<Agirlik> netOku(const Row& r, std::size_t i)
{
    if (r.isNull(i) || r.i64(i) == 0)
        return std::nullopt;
    return Agirlik(r.i64(i));
}

}  // namespace

// A missing double weighing yields none. A present one whose plate, first weighing or codes do not
// resolve throws. The second weighing and the ticket number are optional.
std::optional<CiftTarti> ciftTartiGetir(Baglanti& b, long long id)
{
    auto row = b.ilkSatir("SELECT fis_no, plaka_id, tek_tarti1_id, tek_tarti2_id, net, flag "
                          "FROM cift_tarti WHERE id = :id",
                          {{":id", id}});
    if (!row)
        return std::nullopt;
    Plaka plaka = plakaGetir(b, row->i64(1));
    std::vector<Kod> kodlar = kodlarGetir(b, id);
    TekTarti t1 = tekTartiGetir(b, row->i64(2));
    std::optional<TekTarti> t2;
    if (!row->isNull(3))
        t2 = tekTartiGetir(b, row->i64(3));
    std::optional<std::int64_t> fisNo;
    if (!row->isNull(0))
        fisNo = row->i64(0);
    std::optional<int> flag;
    if (!row->isNull(5))
        flag = static_cast<int>(row->i64(5));
    return CiftTarti(id, fisNo, std::move(plaka), std::move(kodlar), std::move(t1), std::move(t2),
                     netOku(*row, 4), flag);
}

// A record carrying an id is found by that id alone; none of its other fields are compared.
std::optional<long long> ciftTartiId(Baglanti& b, const CiftTarti& c)
{
    if (c.id()) {
        auto row = b.ilkSatir("SELECT id FROM cift_tarti WHERE id = :id",
                              {{":id", static_cast<long long>(*c.id())}});
        if (!row)
            return std::nullopt;
        return row->i64(0);
    }
    // Without an id, the plate and each weighing must already be stored. If any of them is not, no
    // stored double weighing can refer to it, so the answer is none.
    auto plaka = plakaId(b, c.plaka());
    if (!plaka)
        return std::nullopt;
    auto t1 = tekTartiId(b, c.tekTarti1());
    if (!t1)
        return std::nullopt;
    Deger t2;
    if (c.tekTarti2()) {
        auto id = tekTartiId(b, c.tekTarti2());
        if (!id)
            return std::nullopt;
        t2 = *id;
    }
    // Ticket number, second weighing and flag use IS, so NULLs match NULLs. The unary plus keeps
    // the plate index out of the plan.
    auto adaylar = b.sorgu("SELECT id FROM cift_tarti WHERE fis_no IS :fis AND +plaka_id = :p "
                           "AND tek_tarti1_id = :t1 AND tek_tarti2_id IS :t2 AND flag IS :f ORDER BY id",
                           {{":fis", c.fisNo() ? Deger(static_cast<long long>(*c.fisNo())) : Deger()},
                            {":p", *plaka},
                            {":t1", *t1},
                            {":t2", t2},
                            {":f", c.flag() ? Deger(static_cast<long long>(*c.flag())) : Deger()}});
    const std::vector<Kod> bos;
    // A record without codes is compared as an empty list, so it matches only a candidate with no
    // links.
    const std::vector<Kod>& istenen = c.kodlar() ? *c.kodlar() : bos;
    // Candidates come in id order, and the first whose codes equal the wanted list, position by
    // position, is returned. Each candidate costs one code query.
    for (const Row& r : adaylar)
        if (kodlarGetir(b, r.i64(0)) == istenen)
            return r.i64(0);
    return std::nullopt;
}

}  // namespace db

using db::Deger;

// --- information row ---

DatabaseBilgi Database::get_DatabaseBilgi()
{
    // islem holds the action lock, logs failures, and turns non-database exceptions into the
    // user's error through veritabaniHatasiAt.
    return islem("get_DatabaseBilgi", [&] {
        auto& b = okuma();
        auto row = b.ilkSatir("SELECT yonetici_sifresi, yaratilma_tarihi, siradaki_fis_no, version, "
                              "taksimat FROM database_bilgi WHERE id = 1");
        // The information row must exist. A file without it throws here instead of returning empty
        // settings.
        if (!row)
            throw std::runtime_error("bilgi satırı yok");
        std::optional<std::int64_t> fisNo;
        if (!row->isNull(2))
            fisNo = row->i64(2);
        std::optional<Version> version;
        if (!row->isNull(3))
            version = Version(row->text(3));
        std::optional<Agirlik> taksimat;
        if (!row->isNull(4))
            taksimat = Agirlik::fromString(row->text(4));
        return DatabaseBilgi(row->optText(0), db::tarihOku(row->optText(1)), fisNo, version, taksimat);
    });
}

void Database::update_DatabaseBilgi(const DatabaseBilgi& d)
{
    islem("update_DatabaseBilgi", [&] {
        auto& b = yazma();
        // calistir returns the number of changed rows. Zero means row 1 is missing.
        int n = b.calistir(
            "UPDATE database_bilgi SET yonetici_sifresi = :sifre, yaratilma_tarihi = :t, "
            "siradaki_fis_no = :f, version = :v, taksimat = :d WHERE id = 1",
            {{":sifre", db::nullable(d.yoneticiSifresi())},
             {":t", d.yaratilmaTarihi() ? Deger(db::tarihMetni(*d.yaratilmaTarihi())) : Deger()},
             {":f", d.siradakiFisNo() ? Deger(static_cast<long long>(*d.siradakiFisNo())) : Deger()},
             {":v", d.version() ? Deger(d.version()->string()) : Deger()},
             {":d", d.taksimat() ? Deger(d.taksimat()->str()) : Deger()}});
        if (n == 0)
            throw std::runtime_error("bilgi satırı yok");
        // The division may have changed. Both the write connection's cached division and that of
        // baglanti_ are cleared, so neither keeps reading weights in the old division.
        b.taksimatCache.reset();
        if (baglanti_)
            baglanti_->taksimatCache.reset();
    });
}

void Database::insert_DatabaseBilgi(const DatabaseBilgi& d)
{
    islem("insert_DatabaseBilgi", [&] {
        auto& b = yazma();
        // Always row 1: a second information row would never be read.
        b.calistir(
            "INSERT INTO database_bilgi (id, yonetici_sifresi, yaratilma_tarihi, siradaki_fis_no, "
            "version, taksimat) VALUES (1, :sifre, :t, :f, :v, :d)",
            {{":sifre", db::nullable(d.yoneticiSifresi())},
             {":t", d.yaratilmaTarihi() ? Deger(db::tarihMetni(*d.yaratilmaTarihi())) : Deger()},
             {":f", d.siradakiFisNo() ? Deger(static_cast<long long>(*d.siradakiFisNo())) : Deger()},
             {":v", d.version() ? Deger(d.version()->string()) : Deger()},
             {":d", d.taksimat() ? Deger(d.taksimat()->str()) : Deger()}});
        // Cleared for the same reason as in update_DatabaseBilgi: the cached division belongs to
        // the previous contents of row 1.
        b.taksimatCache.reset();
        if (baglanti_)
            baglanti_->taksimatCache.reset();
    });
}

// --- operators ---

std::vector<KOperator> Database::getAll_KOperator()
{
    // Operators come in insertion order, and their row ids are not returned.
    return islem("getAll_KOperator", [&] {
        std::vector<KOperator> out;
        for (const auto& r : okuma().sorgu("SELECT ad, sifre, silindi, birinci_tarti_silebilir "
                                           "FROM koperator ORDER BY id"))
            out.emplace_back(r.text(0), r.optText(1), r.i64(2) != 0, r.i64(3) != 0);
        return out;
    });
}

void Database::insert_KOperator(const KOperator& o)
{
    islem("insert_KOperator", [&] {
        auto& b = yazma();
        // The name check runs before the statement is prepared. A nameless operator inserts
        // nothing.
        if (!o.ad())
            throw std::runtime_error("operatör adı yok");
        db::hazirCalistir(b,
                          "INSERT INTO koperator (ad, sifre, silindi, birinci_tarti_silebilir) "
                          "VALUES (:ad, :sifre, :silindi, :silebilir)",
                          {{":ad", *o.ad()},
                           {":sifre", db::nullable(o.sifre())},
                           {":silindi", db::bool01(o.silindi())},
                           {":silebilir", db::bool01(o.birinciTartiSilebilir())}});
    });
}

void Database::update_KOperator(const KOperator& o)
{
    islem("update_KOperator", [&] {
        auto& b = yazma();
        // Operators are located by name. The name itself is not updated: only the password and the
        // two flags are written.
        auto id = db::operatorId(b, o);
        if (!id)
            db::bulunamadi("operatör '" + o.str() + "'");
        b.calistir("UPDATE koperator SET sifre = :sifre, silindi = :silindi, "
                   "birinci_tarti_silebilir = :silebilir WHERE id = :id",
                   {{":sifre", db::nullable(o.sifre())},
                    {":silindi", db::bool01(o.silindi())},
                    {":silebilir", db::bool01(o.birinciTartiSilebilir())},
                    {":id", *id}});
    });
}

// --- plates ---

std::vector<Plaka> Database::plakalariOku(const char* ne, const char* sql)
{
    // islem holds the action lock and handles the logging and error translation for both plate
    // readers.
    return islem(ne, [&] {
        // Stepped on a kept statement, each text made a plate where it lies:
        // the report program loads every plate at its start.
        auto& b = okuma();
        std::vector<Plaka> out;
        // Room for every row at once: tens of thousands of plates grown by
        // doubling cost more than the count.
        if (auto n = db::hazirTekId(b, "SELECT count(*) FROM plaka", {}, "sayı"); n && *n > 0)
            out.reserve(static_cast<std::size_t>(*n));
        // `sql` must select the plate text as its only column. The statement is kept under its SQL
        // text, so each of the two orders keeps its own statement.
        SQLite::Statement& st = b.hazir(sql);
        db::Sifirla s{st};
        b.bagla(st, {});
        while (b.adim(st)) {
            const SQLite::Column c = st.getColumn(0);
            // A text column is copied straight from SQLite's buffer into the plate, without an
            // intermediate Deger. The byte count allows embedded NUL characters.
            if (c.isText()) {
                const char* metin = c.getText();
                out.emplace_back(std::string_view(metin, static_cast<std::size_t>(c.getBytes())));
            } else {
                // Any other stored type goes through the general conversion. A NULL reads as an
                // empty plate text, because Row::text reads NULL as "".
                out.emplace_back(db::Row({db::kolonDegeri(st, 0)}).text(0));
            }
        }
        return out;
    });
}

// Insertion order, by row id.
std::vector<Plaka> Database::getAll_Plaka()
{
    return plakalariOku("getAll_Plaka", "SELECT ad FROM plaka ORDER BY id");
}

std::vector<Plaka> Database::getAll_PlakaMetinSirali()
{
    // The unique index on the text gives this order without a sort.
    return plakalariOku("getAll_PlakaMetinSirali", "SELECT ad FROM plaka ORDER BY ad");
}

// A single insert that does not check for an existing plate. What happens with a duplicate text is
// left to the schema.
void Database::insert_Plaka(const Plaka& p)
{
    islem("insert_Plaka",
          [&] { db::hazirCalistir(yazma(), "INSERT INTO plaka (ad) VALUES (:ad)", {{":ad", p.ad()}}); });
}

void Database::insertAll_Plaka(std::span<const Plaka> plakalar)
{
    // Rows of a hundred plates per statement: an import brings many thousands.
    constexpr std::size_t PARCA = 100;
    // The parameter names :p0 to :p99 are built once per process. Their c_str pointers stay valid,
    // because the static vector is never changed after it is built.
    static const std::vector<std::string> adlar = [] {
        std::vector<std::string> v;
        for (std::size_t i = 0; i < PARCA; ++i)
            v.push_back(":p" + std::to_string(i));
        return v;
    }();
    // One INSERT with a hundred VALUES groups, built once. Its text is also the key under which
    // the connection keeps its prepared statement.
    static const std::string sql = [] {
        std::string q = "INSERT INTO plaka (ad) VALUES ";
        for (std::size_t i = 0; i < PARCA; ++i)
            q += (i ? ", (" : "(") + adlar[i] + ")";
        return q;
    }();
    islem("insertAll_Plaka", [&] {
        auto& b = yazma();
        std::size_t i = 0;
        std::vector<db::Param> params;
        params.reserve(PARCA);
        // Example: 250 plates run full batches at 0 and 100. At 200, 200 + 100 exceeds 250, so the
        // loop stops and the last 50 go one by one below.
        for (; i + PARCA <= plakalar.size(); i += PARCA) {
            params.clear();
            for (std::size_t j = 0; j < PARCA; ++j)
                params.push_back({adlar[j].c_str(), plakalar[i + j].ad()});
            // The kept batch statement is looked up again on each pass. Sifirla resets it before
            // the next pass binds new values.
            SQLite::Statement& st = b.hazir(sql.c_str());
            db::Sifirla s{st};
            b.bagla(st, params.data(), params.data() + params.size());
            st.exec();
        }
        // The remainder is smaller than a batch and goes through the single-row insert statement.
        for (; i < plakalar.size(); ++i)
            db::hazirCalistir(b, "INSERT INTO plaka (ad) VALUES (:ad)", {{":ad", plakalar[i].ad()}});
    });
}

// --- code fields and codes ---

std::vector<KodAlan> Database::getAll_KodAlan()
{
    // The row id serves as the field number, the same value kodlarGetir uses as a code's position.
    return islem("getAll_KodAlan", [&] {
        std::vector<KodAlan> out;
        for (const auto& r : okuma().sorgu("SELECT id, ad FROM kod_alan ORDER BY id"))
            out.emplace_back(static_cast<int>(r.i64(0)), r.text(1));
        return out;
    });
}

void Database::insert_KodAlan(const KodAlan& k)
{
    islem("insert_KodAlan", [&] {
        // A field without text is refused before any write.
        if (!k.ad())
            throw std::runtime_error("kod alanı adı yok");
        yazma().calistir("INSERT INTO kod_alan (ad) VALUES (:ad)", {{":ad", *k.ad()}});
    });
}

// The field must already exist, otherwise the call throws. Every code read back carries the given
// field object, not one rebuilt from the file.
std::vector<Kod> Database::getAll_Kod(const KodAlan& kodAlan)
{
    return islem("getAll_Kod", [&] {
        auto& b = okuma();
        long long alan = db::alanGerekli(b, kodAlan);
        std::vector<Kod> out;
        for (const auto& r : b.sorgu("SELECT ad, gorunur FROM kod WHERE kod_alan_id = :alan ORDER BY id",
                                     {{":alan", alan}}))
            out.emplace_back(kodAlan, r.text(0), r.i64(1) != 0);
        return out;
    });
}

void Database::insert_Kod(const Kod& k)
{
    islem("insert_Kod", [&] {
        auto& b = yazma();
        // The field is resolved first, so a code in an unknown field throws "not found" even when
        // it also lacks text.
        long long alan = db::alanGerekli(b, k.kodAlan());
        if (!k.ad())
            throw std::runtime_error("kod metni yok");
        // A second row with the same text would make every later look-up fail.
        if (db::kodIdAlanda(b, alan, k.ad()))
            throw std::runtime_error("kod zaten kayıtlı: " + *k.ad());
        db::hazirCalistir(b, "INSERT INTO kod (ad, kod_alan_id, gorunur) VALUES (:ad, :alan, :g)",
                          {{":ad", *k.ad()}, {":alan", alan}, {":g", db::bool01(k.gorunur())}});
    });
}

// `eski` locates the row by field and text; `yeni` supplies the new text and visibility. The code
// stays in the old field whatever field `yeni` names.
void Database::update_Kod(const Kod& eski, const Kod& yeni)
{
    islem("update_Kod", [&] {
        auto& b = yazma();
        long long alan = db::alanGerekli(b, eski.kodAlan());
        auto id = db::kodIdAlanda(b, alan, eski.ad());
        if (!id)
            db::bulunamadi("kod '" + eski.str() + "'");
        if (!yeni.ad())
            throw std::runtime_error("kod metni yok");
        // Keeping the same text, for example to change only visibility, finds the row itself and
        // is allowed. Another row with that text is refused.
        auto cakisan = db::kodIdAlanda(b, alan, yeni.ad());
        if (cakisan && *cakisan != *id)
            throw std::runtime_error("kod zaten kayıtlı: " + *yeni.ad());
        b.calistir("UPDATE kod SET ad = :ad, gorunur = :g WHERE id = :id",
                   {{":ad", *yeni.ad()}, {":g", db::bool01(yeni.gorunur())}, {":id", *id}});
    });
}

// --- constant tares ---

std::vector<SabitDara> Database::getAll_SabitDara()
{
    // Each stored tare costs two further look-ups, one for the plate and one for the weighing. A
    // dangling id in either throws.
    return islem("getAll_SabitDara", [&] {
        auto& b = okuma();
        std::vector<SabitDara> out;
        for (const auto& r : b.sorgu("SELECT plaka_id, tek_tarti_id FROM sabit_dara ORDER BY id"))
            out.emplace_back(db::plakaGetir(b, r.i64(0)), db::tekTartiGetir(b, r.i64(1)));
        return out;
    });
}

void Database::insert_SabitDara(const SabitDara& s)
{
    islem("insert_SabitDara", [&] {
        auto& b = yazma();
        // A tare without a weighing is refused before the plate is stored, so nothing is written
        // for it.
        if (!s.tekTarti())
            throw std::runtime_error("sabit darada tartı yok");
        long long plaka = db::plakaKaydet(b, s.plaka());
        // An identical stored weighing is reused rather than duplicated.
        long long tt = db::tekTartiKaydet(b, *s.tekTarti(), false);
        b.calistir("INSERT INTO sabit_dara (plaka_id, tek_tarti_id) VALUES (:p, :t)",
                   {{":p", plaka}, {":t", tt}});
    });
}

namespace {
// A tare is found through its plate. An unknown plate, or a plate with no tare, throws "not
// found". Two tares for one plate throw as ambiguous.
long long sabitDaraId(db::Baglanti& b, const SabitDara& s)
{
    auto plaka = db::plakaId(b, s.plaka());
    std::optional<long long> id;
    if (plaka)
        id = db::tekId(b.sorgu("SELECT id FROM sabit_dara WHERE plaka_id = :p", {{":p", *plaka}}),
                       "sabit dara");
    if (!id)
        db::bulunamadi("sabit dara '" + (s.plaka() ? s.plaka()->ad() : std::string()) + "'");
    return *id;
}
}  // namespace

void Database::update_SabitDara(const SabitDara& s)
{
    // The tare is located before the weighing is checked. An unknown tare therefore reports "not
    // found" even when the new value also lacks a weighing.
    islem("update_SabitDara", [&] {
        auto& b = yazma();
        long long id = sabitDaraId(b, s);
        if (!s.tekTarti())
            throw std::runtime_error("sabit darada tartı yok");
        // The new weighing is found or inserted. The old one is not deleted here.
        long long tt = db::tekTartiKaydet(b, *s.tekTarti(), false);
        b.calistir("UPDATE sabit_dara SET tek_tarti_id = :t WHERE id = :id", {{":t", tt}, {":id", id}});
    });
}

void Database::delete_SabitDara(const SabitDara& s)
{
    // Only the tare row is removed. Its plate and weighing rows stay.
    islem("delete_SabitDara", [&] {
        auto& b = yazma();
        long long id = sabitDaraId(b, s);
        b.calistir("DELETE FROM sabit_dara WHERE id = :id", {{":id", id}});
    });
}

void Database::deleteAll_SabitDara()
{
    // Every tare row goes at once, with no look-up.
    islem("deleteAll_SabitDara", [&] { yazma().calistir("DELETE FROM sabit_dara"); });
}

// --- ticket header ---

FisBaslik Database::get_FisBaslik()
{
    // Header lines come back in insertion order. Each flag reads a NULL as false.
    return islem("get_FisBaslik", [&] {
        std::vector<Satir> satirlar;
        for (const auto& r : okuma().sorgu("SELECT text, genis, dar FROM fis_baslik ORDER BY id"))
            satirlar.emplace_back(r.text(0), r.i64(1) != 0, r.i64(2) != 0);
        return FisBaslik(std::move(satirlar));
    });
}

// The lines are appended in order, after any that are already stored. Replacing a header therefore
// needs deleteAll_FisBaslik first.
void Database::insert_FisBaslik(const FisBaslik& f)
{
    islem("insert_FisBaslik", [&] {
        auto& b = yazma();
        for (const Satir& s : f.satirlar())
            b.calistir("INSERT INTO fis_baslik (text, genis, dar) VALUES (:t, :g, :d)",
                       {{":t", s.text()}, {":g", db::bool01(s.genis())}, {":d", db::bool01(s.dar())}});
    });
}

void Database::deleteAll_FisBaslik()
{
    islem("deleteAll_FisBaslik", [&] { yazma().calistir("DELETE FROM fis_baslik"); });
}

// --- double weighings ---

std::optional<CiftTarti> Database::get_CiftTarti(std::int64_t id)
{
    // A missing id yields none; a stored record that does not resolve throws.
    return islem("get_CiftTarti", [&] { return db::ciftTartiGetir(okuma(), id); });
}

std::vector<std::int64_t> Database::get_CiftTartiIdsFisNoIle(std::int64_t fisNo)
{
    // Reads on a connection made for this call. A missing file is refused beforehand, so opening
    // the connection does not meet a missing file.
    return islem("get_CiftTartiIdsFisNoIle", [&] {
        if (!exists())
            throw std::runtime_error("veritabanı dosyası yok");
        auto b = yeniBaglanti();
        std::vector<std::int64_t> out;
        // `flag IS NOT 0` keeps rows whose flag is NULL or any non-zero value, and leaves out only
        // an explicit 0.
        for (const auto& r : b->sorgu("SELECT id FROM cift_tarti WHERE fis_no = :f AND flag IS NOT 0 "
                                     "ORDER BY id",
                                     {{":f", static_cast<long long>(fisNo)}}))
            out.push_back(r.i64(0));
        return out;
    });
}

long long Database::get_GirisCikisToplam()
{
    // COUNT(*) always returns exactly one row, so the dereference holds.
    return islem("get_GirisCikisToplam",
                 [&] { return okuma().ilkSatir("SELECT COUNT(*) FROM cift_tarti")->i64(0); });
}

void Database::insert_CiftTarti(CiftTarti& c)
{
    islem("insert_CiftTarti", [&] {
        auto& b = yazma();
        // The first weighing is required. Plate and weighings are found or inserted before the
        // double-weighing row refers to them.
        if (!c.tekTarti1())
            throw std::runtime_error("birinci tartı yok");
        long long plaka = db::plakaKaydet(b, c.plaka());
        long long t1 = db::tekTartiKaydet(b, *c.tekTarti1(), false);
        Deger t2, net;
        // A net is stored only alongside a second weighing. Without one, both columns are NULL
        // whatever net the object carries.
        if (c.tekTarti2()) {
            t2 = db::tekTartiKaydet(b, *c.tekTarti2(), false);
            if (auto n = c.net())
                net = static_cast<long long>(n->deger());
        }
        b.calistir("INSERT INTO cift_tarti (fis_no, plaka_id, tek_tarti1_id, tek_tarti2_id, net, flag) "
                   "VALUES (:fis, :p, :t1, :t2, :n, :f)",
                   {{":fis", c.fisNo() ? Deger(static_cast<long long>(*c.fisNo())) : Deger()},
                    {":p", plaka},
                    {":t1", t1},
                    {":t2", t2},
                    {":n", net},
                    {":f", c.flag() ? Deger(static_cast<long long>(*c.flag())) : Deger()}});
        // The new row id is taken right after the insert, before any code inserts could change it.
        long long id = b.sonId();
        if (c.kodlar()) {
            // Each code needs its field stored already. The code is found or created in that
            // field, then linked; the links are written in list order.
            for (const Kod& k : *c.kodlar()) {
                long long alan = db::alanGerekli(b, k.kodAlan());
                long long kod = db::kodKaydetAlanda(b, alan, k);
                b.calistir("INSERT INTO cift_tarti_kod (cift_tarti_id, kod_id) VALUES (:c, :k)",
                           {{":c", id}, {":k", kod}});
            }
        }
        // The id is set only after every statement has succeeded. A failure part way leaves the
        // object without an id.
        c.setId(id);
    });
}

void Database::update_CiftTarti(const CiftTarti& c)
{
    islem("update_CiftTarti", [&] {
        auto& b = yazma();
        // The record is found by id when it has one, otherwise by its plate, weighings, ticket
        // number, flag and codes as currently stored.
        auto found = db::ciftTartiId(b, c);
        if (!found)
            db::bulunamadi("çift tartı");
        long long id = *found;
        auto row = b.ilkSatir("SELECT tek_tarti2_id FROM cift_tarti WHERE id = :id", {{":id", id}});
        // A second weighing is added only if the stored row has none yet. Once stored, a second
        // weighing is not replaced here. herZamanYeni makes it a new row, never a shared one.
        if (c.tekTarti2() && row->isNull(0)) {
            long long t2 = db::tekTartiKaydet(b, *c.tekTarti2(), true);
            auto n = c.net();
            b.calistir("UPDATE cift_tarti SET tek_tarti2_id = :t2, net = :n WHERE id = :id",
                       {{":t2", t2},
                        {":n", n ? Deger(static_cast<long long>(n->deger())) : Deger()},
                        {":id", id}});
        }
        // The plate is found or inserted and always rewritten, even when it is unchanged.
        long long plaka = db::plakaKaydet(b, c.plaka());
        b.calistir("UPDATE cift_tarti SET plaka_id = :p WHERE id = :id", {{":p", plaka}, {":id", id}});

        // The links are read first and then rewritten one by one.
        auto baglar = b.sorgu("SELECT x.rowid, ka.id FROM cift_tarti_kod x "
                              "LEFT JOIN kod k ON k.id = x.kod_id LEFT JOIN kod_alan ka ON ka.id = k.kod_alan_id "
                              "WHERE x.cift_tarti_id = :id ORDER BY x.rowid",
                              {{":id", id}});
        const std::vector<Kod> bos;
        const std::vector<Kod>& kodlar = c.kodlar() ? *c.kodlar() : bos;
        // The existing links are repointed and none are added or removed. Each link's field id is
        // its position in the object's code list, the same rule kodlarGetir applies when reading.
        for (const auto& bag : baglar) {
            if (bag.isNull(1))
                throw std::runtime_error("tartı " + std::to_string(id) + " olmayan bir koda bağlı");
            long long no = bag.i64(1);
            if (no < 1 || no > static_cast<long long>(kodlar.size()))
                throw std::runtime_error("tartı " + std::to_string(id) + " için geçersiz kod alanı konumu " +
                                         std::to_string(no));
            // The field id doubles as the position, so the code at that position is found or
            // created in that field.
            long long kod = db::kodKaydetAlanda(b, no, kodlar[no - 1]);
            b.calistir("UPDATE cift_tarti_kod SET kod_id = :k WHERE rowid = :r",
                       {{":k", kod}, {":r", bag.i64(0)}});
        }
        // The flag is written last and set to NULL when the object has none.
        b.calistir("UPDATE cift_tarti SET flag = :f WHERE id = :id",
                   {{":f", c.flag() ? Deger(static_cast<long long>(*c.flag())) : Deger()}, {":id", id}});
    });
}

// --- missed-weighing control ---

TartiKacirmaKontrol Database::get_TartiKacirmaKontrol()
{
    return islem("get_TartiKacirmaKontrol", [&] {
        // Only settings row 1 is read. Its absence throws instead of returning defaults.
        auto row = okuma().ilkSatir("SELECT aktif, belirleyici_agirlik FROM tarti_kacirma_kontrol WHERE id = 1");
        if (!row)
            throw std::runtime_error("tartı kaçırma ayarları yok");
        // Both columns go through Row::i64, so a NULL reads as inactive and as a zero weight.
        return TartiKacirmaKontrol(row->i64(0) != 0, Agirlik(row->i64(1)));
    });
}

void Database::insert_TartiKacirmaKontrol(const TartiKacirmaKontrol& k)
{
    islem("insert_TartiKacirmaKontrol", [&] {
        // Always row 1, the only row get_TartiKacirmaKontrol reads.
        yazma().calistir("INSERT INTO tarti_kacirma_kontrol (id, aktif, belirleyici_agirlik) VALUES (1, :a, :b)",
                         {{":a", db::bool01(k.aktif())},
                          {":b", static_cast<long long>(k.belirleyiciAgirlik().deger())}});
    });
}

void Database::update_TartiKacirmaKontrol(const TartiKacirmaKontrol& k)
{
    islem("update_TartiKacirmaKontrol", [&] {
        int n = yazma().calistir(
            "UPDATE tarti_kacirma_kontrol SET aktif = :a, belirleyici_agirlik = :b WHERE id = 1",
            {{":a", db::bool01(k.aktif())}, {":b", static_cast<long long>(k.belirleyiciAgirlik().deger())}});
        // Zero changed rows means the settings row is missing. That is an error, and no row is
        // inserted in its place.
        if (n == 0)
            throw std::runtime_error("tartı kaçırma ayarları yok");
    });
}

std::vector<TartiKacirma> Database::getAll_TartiKacirma()
{
    // Plate and maximum weight are optional. The operator must resolve, otherwise the call throws.
    return islem("getAll_TartiKacirma", [&] {
        auto& b = okuma();
        std::vector<TartiKacirma> out;
        for (const auto& r : b.sorgu("SELECT id, k_operator_id, tarih, durum, plaka_id, gozlenen_max_agirlik "
                                     "FROM tarti_kacirma ORDER BY id")) {
            std::optional<Plaka> plaka;
            if (!r.isNull(4))
                plaka = db::plakaGetir(b, r.i64(4));
            std::optional<Agirlik> max;
            if (!r.isNull(5))
                max = Agirlik(r.i64(5));
            out.emplace_back(db::operatorGetir(b, r.i64(1)), db::tarihOku(r.optText(2)),
                             static_cast<int>(r.i64(3)), plaka, max);
            // The row id goes onto each record so that update and delete can later find exactly
            // this row through tartiKacirmaId.
            out.back().setId(r.i64(0));
        }
        return out;
    });
}

void Database::insert_TartiKacirma(TartiKacirma& t)
{
    islem("insert_TartiKacirma", [&] {
        auto& b = yazma();
        // Only a record's own row makes it stored already; a record without an
        // id is new, whatever else shares its operator and second.
        if (t.id() && db::tartiKacirmaId(b, t))
            return;
        // The operator is found or inserted. A plate is stored only when the record has one, and
        // the link is NULL otherwise.
        long long op = db::operatorKaydet(b, t.kOperator());
        Deger plaka;
        if (t.plaka())
            plaka = db::plakaKaydet(b, t.plaka());
        b.calistir("INSERT INTO tarti_kacirma (k_operator_id, tarih, durum, plaka_id, gozlenen_max_agirlik) "
                   "VALUES (:o, :t, :d, :p, :m)",
                   {{":o", op},
                    {":t", db::tarihDegeri(t.tarih())},
                    {":d", static_cast<long long>(t.durum())},
                    {":p", plaka},
                    {":m", t.gozlenenMaxAgirlik() ? Deger(static_cast<long long>(t.gozlenenMaxAgirlik()->deger()))
                                                  : Deger()}});
        // After the insert the record carries its new row id, so a second insert of the same
        // object finds it and returns without writing.
        t.setId(b.sonId());
    });
}

bool Database::update_TartiKacirma(const TartiKacirma& t)
{
    return islem("update_TartiKacirma", [&] {
        auto& b = yazma();
        // No matching row returns false rather than throwing, leaving the caller to decide.
        auto id = db::tartiKacirmaId(b, t);
        if (!id)
            return false;
        Deger plaka;
        // The plate is only linked if it is already stored. An unknown plate, or no plate at all,
        // stores NULL and creates no plate row.
        if (auto p = db::plakaId(b, t.plaka()))
            plaka = *p;
        // Operator and time identify the row and are not changed. Only state, maximum weight and
        // plate are written.
        b.calistir("UPDATE tarti_kacirma SET durum = :d, gozlenen_max_agirlik = :m, plaka_id = :p WHERE id = :id",
                   {{":d", static_cast<long long>(t.durum())},
                    {":m", t.gozlenenMaxAgirlik() ? Deger(static_cast<long long>(t.gozlenenMaxAgirlik()->deger()))
                                                  : Deger()},
                    {":p", plaka},
                    {":id", *id}});
        return true;
    });
}

bool Database::delete_TartiKacirma(const TartiKacirma& t)
{
    return islem("delete_TartiKacirma", [&] {
        auto& b = yazma();
        // Returns false when no row matches. Only the record's own row is deleted.
        auto id = db::tartiKacirmaId(b, t);
        if (!id)
            return false;
        b.calistir("DELETE FROM tarti_kacirma WHERE id = :id", {{":id", *id}});
        return true;
    });
}

void Database::deleteAll_TartiKacirma()
{
    // Removes every missed-weighing row at once, with no look-up.
    islem("deleteAll_TartiKacirma", [&] { yazma().calistir("DELETE FROM tarti_kacirma"); });
}

}  // namespace zozere
