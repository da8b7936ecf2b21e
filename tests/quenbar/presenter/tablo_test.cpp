/*
 * Tests the table helpers used by the report views. hucreStili picks a cell's style from its row,
 * its column, the number of code fields and whether the report is of waiting vehicles.
 * tabloBildirimleri turns an old and a new row and column count into insert and remove notices.
 * csvYap, csvAlan and CsvMetni build the CSV text of a table, CsvMetni in parts of bounded size.
 */
#include "quenbar/presenter/tablo.h"

#include <gtest/gtest.h>

namespace zozere::quenbar {
namespace {

using S = HucreStili;

// With n = 2 the band covers columns 0 to 4 (n + 3) and the green bold net is column 5. Then come
// three orange, one orange bold, three blue and two blue bold columns.
TEST(Tablo, StylesFollowTheDetailColumnGroups)
{
    // Columns 0 .. 16 of an ended report with two code fields (n = 2).
    const S bitmis[] = {S::AcikGri,  S::AcikGri,     S::AcikGri, S::AcikGri, S::AcikGri, S::YesilKalin,
                        S::Turuncu,  S::Turuncu,     S::Turuncu, S::TuruncuKalin, S::Mavi, S::Mavi,
                        S::Mavi,     S::MaviKalin,   S::MaviKalin};
    for (int c = 0; c < static_cast<int>(std::size(bitmis)); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(hucreStili(0, c, 2, false), bitmis[c]);
    }
    // The waiting report (n = 2): orange, weight bold.
    const S bekleyen[] = {S::AcikGri, S::AcikGri, S::AcikGri, S::AcikGri, S::AcikGri,
                          S::Turuncu, S::Turuncu, S::Turuncu, S::TuruncuKalin};
    for (int c = 0; c < static_cast<int>(std::size(bekleyen)); ++c) {
        SCOPED_TRACE(c);
        // In the waiting report the orange group starts right after the band, at n + 3, and column
        // 8 (n + 6) is bold.
        EXPECT_EQ(hucreStili(0, c, 2, true), bekleyen[c]);
    }
    // n = 0: the band covers three columns and the net is the fourth.
    EXPECT_EQ(hucreStili(0, 2, 0, false), S::AcikGri);
    EXPECT_EQ(hucreStili(0, 3, 0, false), S::YesilKalin);
    EXPECT_EQ(hucreStili(0, 3, 0, true), S::Turuncu);
}

TEST(Tablo, TheBandAlternatesByRowOnlyInTheLeadingColumns)
{
    for (int row = 0; row < 4; ++row) {
        // Band cells are light grey on even rows and white on odd ones; with n = 1 the net column,
        // 4, stays green bold on every row.
        EXPECT_EQ(hucreStili(row, 0, 1, false), row % 2 == 0 ? S::AcikGri : S::Beyaz);
        EXPECT_EQ(hucreStili(row, 4, 1, false), S::YesilKalin);
    }
}

TEST(Tablo, ResetViewAnnouncesOnlyTheDifference)
{
    using B = TabloBildirimi;
    struct Durum {
        int eskiSatir, yeniSatir, eskiKolon, yeniKolon;
        std::vector<B> beklenen;
    };
    // Each notice is a kind, a first index and a count; for example, 30 rows down to 5 removes 25
    // rows from index 5. Rows come before columns, and no change gives no notice.
    const Durum durumlar[] = {
        {0, 0, 0, 0, {}},
        {0, 30, 0, 14, {{B::SatirEklendi, 0, 30}, {B::KolonEklendi, 0, 14}}},
        {30, 5, 14, 14, {{B::SatirSilindi, 5, 25}}},
        {5, 5, 14, 9, {{B::KolonSilindi, 9, 5}}},
        {5, 0, 9, 9, {{B::SatirSilindi, 0, 5}}},
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(tabloBildirimleri(d.eskiSatir, d.yeniSatir, d.eskiKolon, d.yeniKolon), d.beklenen);
}

TEST(Tablo, CsvQuotesEveryFieldAndSeparatesLinesWithCrLf)
{
    const std::vector<std::string> basliklar{"Plate", "Say \"n\"", "a,b"};
    const std::vector<std::vector<std::string>> hucreler{{"34 AB 12", "1", "x\r\ny"}, {"", "\"", " padded "}};
    HucreFunc f = [&](int i, int j) -> std::optional<std::string> { return hucreler[i][j]; };
    // Every field is quoted and an inner quote is doubled. A CR LF inside a cell stays in its
    // quotes, spaces are kept and the last line has no line break.
    EXPECT_EQ(csvYap(basliklar, 2, f),
              "\"Plate\",\"Say \"\"n\"\"\",\"a,b\"\r\n"
              "\"34 AB 12\",\"1\",\"x\r\ny\"\r\n"
              "\"\",\"\"\"\",\" padded \"");
}

TEST(Tablo, CsvEdgeCases)
{
    // No rows: the label line alone, no line break.
    EXPECT_EQ(csvYap({"A", "B"}, 0, nullptr), "\"A\",\"B\"");
    // No callback: empty cells.
    EXPECT_EQ(csvYap({"A"}, 2, nullptr), "\"A\"\r\n\"\"\r\n\"\"");
    // A cell that cannot be read is copied as empty text; the rest stays.
    HucreFunc bozuk = [](int i, int) -> std::optional<std::string> {
        if (i == 1)
            return std::nullopt;
        return std::string("ok");
    };
    // Row 1 reads as nothing and becomes an empty field; rows 0 and 2 keep "ok".
    EXPECT_EQ(csvYap({"A"}, 3, bozuk), "\"A\"\r\n\"ok\"\r\n\"\"\r\n\"ok\"");
}

TEST(Tablo, CsvTextGrowsInPartsAndJoinsToTheSameText)
{
    CsvMetni m;
    std::string beklenen;
    // Each field is a third of a part plus two characters, so ten fields spread over more than one
    // part.
    const std::string uzun(CsvMetni::PARCA / 3, 'x');
    for (int i = 0; i < 10; ++i) {
        const std::string alan = uzun + "\"" + std::to_string(i);
        m.alan(alan);
        // The joined text must equal the fields encoded one by one with csvAlan.
        beklenen += csvAlan(alan);
    }
    EXPECT_EQ(m.size(), beklenen.size());
    EXPECT_EQ(m.str(), beklenen);
    ASSERT_GT(m.parcalar().size(), 1u);
    for (const std::string& p : m.parcalar())
        EXPECT_LE(p.capacity(), CsvMetni::PARCA + CsvMetni::PARCA / 8);
}

}  // namespace
}  // namespace zozere::quenbar
