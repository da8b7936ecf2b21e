// Many rows at once: the readers and the constant-tare store of an import and
// its save. Every statement is kept on the connection and stepped row by row,
// each record read by one joined query; the caller's watcher sees every row.
#include <stdexcept>

#include "database.h"
#include "database_ic.h"

namespace zozere {

using db::bool01;
using db::bulunamadi;
using db::Deger;

namespace {

void gozle(const Database::SatirGozcusu& gozcu, std::size_t n)
{
    if (gozcu)
        gozcu(n);
}

// The current row of a stepped statement, read by the rules of db::Row.
db::Row satir(SQLite::Statement& st)
{
    std::vector<Deger> v;
    const int n = st.getColumnCount();
    v.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v.push_back(db::kolonDegeri(st, i));
    return db::Row(std::move(v));
}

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
    return KOperator(r.text(i), r.optText(i + 1), r.i64(i + 2) != 0, r.i64(i + 3) != 0);
}

std::optional<long long> operatorId(db::Baglanti& b, const std::optional<KOperator>& o)
{
    if (!o || !o->ad())
        return std::nullopt;
    return db::hazirTekId(b, "SELECT id FROM koperator WHERE ad = :ad", {{":ad", *o->ad()}}, "operatör");
}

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

// The stored single weighing equal to `t` in all five columns (the date-time on
// its first 19 characters, NULLs as NULLs), the lowest id of identical rows.
std::optional<long long> tekTartiId(db::Baglanti& b, const TekTarti& t, long long op)
{
    auto agirlik = [&t] { return t.agirlik() ? Deger(static_cast<long long>(t.agirlik()->deger())) : Deger(); };
    auto kayitNo = [&t] { return t.kayitNo() ? Deger(static_cast<long long>(*t.kayitNo())) : Deger(); };
    const char* sql = t.tarihSaat()
                          ? "SELECT id FROM tek_tarti WHERE tarih_saat >= :t AND tarih_saat < :t2 "
                            "AND substr(tarih_saat, 1, 19) = :t AND agirlik IS :a AND kayit_no IS :k "
                            "AND +k_operator_id = :o AND flag IS :f ORDER BY id LIMIT 1"
                          : "SELECT id FROM tek_tarti WHERE tarih_saat IS NULL AND agirlik IS :a "
                            "AND kayit_no IS :k AND k_operator_id = :o AND flag IS :f ORDER BY id LIMIT 1";
    SQLite::Statement& st = b.hazir(sql);
    db::Sifirla s{st};
    if (t.tarihSaat())
        b.bagla(st, {{":t", db::tarihMetni(*t.tarihSaat())},
                     {":t2", db::tarihMetni(t.tarihSaat()->addSeconds(1))},
                     {":a", agirlik()},
                     {":k", kayitNo()},
                     {":o", op},
                     {":f", static_cast<long long>(t.flag())}});
    else
        b.bagla(st, {{":a", agirlik()}, {":k", kayitNo()}, {":o", op}, {":f", static_cast<long long>(t.flag())}});
    if (!b.adim(st))
        return std::nullopt;
    return st.getColumn(0).getInt64();
}

long long tekTartiKaydet(db::Baglanti& b, const TekTarti& t)
{
    if (auto op = operatorId(b, t.kOperator()))
        if (auto id = tekTartiId(b, t, *op))
            return *id;
    const long long op = operatorKaydet(b, t.kOperator());
    return calistirHazir(b,
                         "INSERT INTO tek_tarti (agirlik, tarih_saat, kayit_no, k_operator_id, flag) "
                         "VALUES (:a, :t, :k, :o, :f)",
                         {{":a", t.agirlik() ? Deger(static_cast<long long>(t.agirlik()->deger())) : Deger()},
                          {":t", t.tarihSaat() ? Deger(db::tarihMetni(*t.tarihSaat())) : Deger()},
                          {":k", t.kayitNo() ? Deger(static_cast<long long>(*t.kayitNo())) : Deger()},
                          {":o", op},
                          {":f", static_cast<long long>(t.flag())}});
}

}  // namespace

std::vector<Plaka> Database::getAll_Plaka(const SatirGozcusu& gozcu)
{
    return islem("getAll_Plaka", [&] {
        auto& b = okuma();
        std::vector<Plaka> out;
        if (auto n = db::hazirTekId(b, "SELECT count(*) FROM plaka", {}, "sayı"); n && *n > 0)
            out.reserve(static_cast<std::size_t>(*n));
        SQLite::Statement& st = b.hazir("SELECT ad FROM plaka ORDER BY id");
        db::Sifirla s{st};
        b.bagla(st, {});
        while (b.adim(st)) {
            const SQLite::Column c = st.getColumn(0);
            if (c.isText())
                out.emplace_back(std::string_view(c.getText(), static_cast<std::size_t>(c.getBytes())));
            else
                out.emplace_back(db::Row({db::kolonDegeri(st, 0)}).text(0));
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
            if (!r.isNull(4)) {
                if (r.isNull(6))
                    bulunamadi("plaka " + std::to_string(r.i64(4)));
                plaka = Plaka(r.text(7));
            }
            if (r.isNull(8))
                bulunamadi("operatör " + std::to_string(r.i64(1)));
            std::optional<Agirlik> max;
            if (!r.isNull(5))
                max = Agirlik(r.i64(5));
            out.emplace_back(operatorOku(r, 9), db::tarihOku(r.optText(2)), static_cast<int>(r.i64(3)), plaka, max);
            out.back().setId(r.i64(0));
            gozle(gozcu, out.size());
        }
        return out;
    });
}

std::vector<SabitDara> Database::sabitDaralariYaz(std::span<const SabitDara> daralar, bool uzerineYaz,
                                                  const SatirGozcusu& gozcu)
{
    return islem("sabitDaralariYaz", [&] {
        auto& b = yazma();
        std::vector<SabitDara> yerineKonan;
        std::size_t n = 0;
        for (const SabitDara& s : daralar) {
            if (!s.plaka())
                throw std::runtime_error("plaka yok");
            if (!s.tekTarti())
                throw std::runtime_error("sabit darada tartı yok");
            std::optional<long long> plaka = db::plakaId(b, s.plaka());
            std::optional<long long> kayitli;
            if (plaka)
                kayitli = db::hazirTekId(b, "SELECT id FROM sabit_dara WHERE plaka_id = :p", {{":p", *plaka}},
                                     "sabit dara");
            if (kayitli && !uzerineYaz) {
                gozle(gozcu, ++n);
                continue;
            }
            if (!plaka)
                plaka = calistirHazir(b, "INSERT INTO plaka (ad) VALUES (:ad)", {{":ad", s.plaka()->ad()}});
            const long long tt = tekTartiKaydet(b, *s.tekTarti());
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
