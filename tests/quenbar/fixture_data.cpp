/*
 * Holds the sample installation data and the results the tests expect, worked out here without the
 * program under test. `ornekVeri` and `cokTarti` build `KurulumVerisi` for `kurulumYap`. `topla`
 * and `beklenenDetayCsv` use the same selection: they skip weighings without a second weight or
 * with a flag below FLAG_NORMAL. `beklenenDetayCsv` also keeps only one plate, and only second
 * dates that `sonra` accepts.
 */
#include "fixture_data.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// "2026-12-14 10:30:00" as the grid shows it.
std::string tarihYaz(const std::string& t)
{
    // Needs at least 16 characters. For example, "2026-12-14 10:30:00" gives "14" + "/" + "12" +
    // "/" + "2026" + " " + "10:30".
    return t.substr(8, 2) + "/" + t.substr(5, 2) + "/" + t.substr(0, 4) + " " + t.substr(11, 5);
}

std::string q(const std::string& s)
{
    // Quotes one CSV field and doubles every quote inside it, so a"b becomes "a""b".
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

namespace zozere::test::quenbar {

KurulumVerisi ornekVeri()
{
    KurulumVerisi v;
    v.kodAlanlar = {"Firma", "Yer"};
    v.kodlar = {{"Firma", "ACME"}, {"Firma", "BETA"}, {"Firma", "ÇAM"}, {"Firma", "DELTA"},
                {"Yer", "ANKARA"},  {"Yer", ""},      {"Yer", "IZMIR"}};
    v.operatorler = {"ALI", "VELI", "ZEKI", "ÖMER"};
    v.plakalar = {"34 ABC 12", "06 AB 123", "35 Z 1234", "ÇAY1", "DEF1", "BOS1"};
    // Builds a weighing with both weights, with FLAG_NORMAL unless a flag is given.
    auto bitmis = [](std::string plaka, std::vector<std::pair<std::string, std::string>> kodlar, TekTartiVerisi a,
                     TekTartiVerisi b, int flag = CiftTarti::FLAG_NORMAL) {
        TartiVerisi t;
        t.plaka = std::move(plaka);
        t.kodlar = std::move(kodlar);
        t.birinci = std::move(a);
        t.ikinci = std::move(b);
        t.flag = flag;
        return t;
    };
    v.tartilar = {
        bitmis("34 ABC 12", {{"Firma", "ACME"}, {"Yer", "ANKARA"}}, {15000, "2026-12-16 08:00:00", "ALI", 17},
               {5000, "2026-12-16 09:00:00", "VELI", 0}),
        bitmis("06 AB 123", {{"Firma", "BETA"}, {"Yer", ""}}, {20000, "2026-12-14 10:00:00", "VELI"},
               {8000, "2026-12-14 10:30:00", "ALI", std::nullopt, TekTarti::FLAG_MANUEL}, CiftTarti::FLAG_MANUEL),
        bitmis("34 ABC 12", {{"Firma", "ACME"}}, {9000, "2026-11-02 07:00:00", "ALI"},
               {4000, "2026-11-02 08:00:00", "ÖMER"}),
        bitmis("ÇAY1", {{"Firma", "ÇAM"}, {"Yer", "IZMIR"}}, {30000, "2025-06-01 07:00:00", "ZEKI"},
               {10000, "2025-06-01 08:00:00", "ZEKI"}),
        bitmis("06 AB 123", {{"Firma", "BETA"}}, {11000, "2026-12-15 07:00:00", "ALI"},
               {3000, "2026-12-15 08:00:00", "ALI"}, CiftTarti::FLAG_SILINMIS),
    };
    // These two weighings have no second weight, so kurulumYap stores them as waiting.
    TartiVerisi w1;
    w1.plaka = "35 Z 1234";
    w1.kodlar = {{"Firma", "ACME"}, {"Yer", "ANKARA"}};
    w1.birinci = {12000, "2026-12-16 12:00:00", "ZEKI", 5};
    TartiVerisi w2;
    w2.plaka = "DEF1";
    w2.birinci = {7000, "2026-12-16 13:00:00", "ALI", std::nullopt, TekTarti::FLAG_MANUEL};
    v.tartilar.push_back(w1);
    v.tartilar.push_back(w2);
    return v;
}

Toplam topla(const KurulumVerisi& v, const std::function<bool(const TartiVerisi&)>& f)
{
    Toplam t;
    for (const TartiVerisi& w : v.tartilar) {
        // Only ended weighings with a flag of at least FLAG_NORMAL that pass `f` are counted.
        if (!w.ikinci || w.flag < CiftTarti::FLAG_NORMAL || !f(w))
            continue;
        ++t.say;
        // The net is the absolute difference, so 15000 and 5000 give 10000 whichever weighing is
        // heavier.
        t.net += std::llabs(w.birinci.kg - w.ikinci->kg);
    }
    return t;
}

// A plain string comparison is enough because "YYYY-MM-DD HH:MM:SS" sorts in time order. An empty
// `bas` accepts every ended weighing, and a waiting one never passes.
bool sonra(const TartiVerisi& t, const std::string& bas) { return t.ikinci && t.ikinci->tarih >= bas; }

KurulumVerisi cokTarti(int n, int firmalar)
{
    KurulumVerisi veri;
    veri.plakalar = {"34 ABC 12"};
    for (int i = 0; i < n; ++i) {
        TartiVerisi t;
        t.plaka = "34 ABC 12";
        // With `firmalar` at zero no code is set, which also keeps the modulo from dividing by
        // zero.
        if (firmalar > 0)
            t.kodlar = {{"Firma", "F" + std::to_string(i % firmalar)}};
        char tarih[32];
        // For i = 13 this gives month 2, day 14 and minute 13: "2026-02-14 10:13:00". Dates
        // therefore do not rise with i.
        std::snprintf(tarih, sizeof tarih, "2026-%02d-%02d 10:%02d:00", 1 + i % 12, 1 + i % 28, i % 60);
        t.birinci = {10000 + i, tarih};
        // The nets are 8000 + i. The second weight's record number is i, so row 0 carries number
        // 0.
        t.ikinci = TekTartiVerisi{2000, tarih, "ALI", i};
        veri.tartilar.push_back(t);
    }
    return veri;
}

}  // namespace zozere::test::quenbar

namespace zozere::test::quenbar {

std::string beklenenDetayCsv(const KurulumVerisi& v, const std::string& plaka, const std::string& bas)
{
    // With the two sample fields this gives 3 + 2 + 1 + 8 = 14 labels, the same as the grid's
    // columns.
    std::vector<std::string> basliklar{"Memory Number", "Ticket Number", "License Plate"};
    for (const std::string& a : v.kodAlanlar)
        basliklar.push_back(a);
    basliklar.push_back("Net Weight");
    for (const char* n : {"1", "2"})
        for (const char* a : {"Operator", "Date", "Record Number", "Weight"})
            basliklar.push_back(std::string(n) + ". " + a);
    std::string out;
    for (std::size_t j = 0; j < basliklar.size(); ++j)
        out += (j ? "," : "") + q(basliklar[j]);
    for (std::size_t i = 0; i < v.tartilar.size(); ++i) {
        const TartiVerisi& t = v.tartilar[i];
        if (t.plaka != plaka || !t.ikinci || t.flag < CiftTarti::FLAG_NORMAL || !sonra(t, bas))
            continue;
        // The memory number i + 1 and the default ticket number i + 1 hold because kurulumYap
        // inserts in vector order and counts waiting weighings too.
        std::vector<std::string> h{std::to_string(i + 1), std::to_string(t.fisNo ? t.fisNo : static_cast<int>(i + 1)),
                                   t.plaka};
        for (const std::string& a : v.kodAlanlar) {
            std::string deger;
            // If a field appears twice, the last value wins. A field that is left out gives an
            // empty cell.
            for (const auto& [alan, d] : t.kodlar)
                if (alan == a)
                    deger = d;
            h.push_back(deger);
        }
        h.push_back(std::to_string(std::llabs(t.birinci.kg - t.ikinci->kg)) + " kg");
        for (const TekTartiVerisi* w : {&t.birinci, &*t.ikinci}) {
            h.push_back(w->kim);
            h.push_back(tarihYaz(w->tarih));
            // A manual weight shows "Manual". Otherwise the record number shows only when present
            // and non-zero, and 0 or none gives an empty cell.
            h.push_back(w->flag == TekTarti::FLAG_MANUEL ? "Manual"
                        : w->kayitNo && *w->kayitNo ? std::to_string(*w->kayitNo)
                                                    : std::string());
            h.push_back(std::to_string(w->kg) + " kg");
        }
        // Rows are separated by CRLF, and there is no line end after the last row.
        out += "\r\n";
        for (std::size_t j = 0; j < h.size(); ++j)
            out += (j ? "," : "") + q(h[j]);
    }
    return out;
}

}  // namespace zozere::test::quenbar
