/*
 * Tests ESC/P reports printed through the spooler printer, SistemESCPPrinter, whose bytes
 * SpoolerScope captures. Summary and detail reports are compared byte for byte with golden files,
 * and crlfLines splits them for checks line by line. Detail reports read their rows from a
 * LazyCiftTartiList; SayanListe counts those reads to show that rows are fetched step by step and
 * not all at once. Further tests pin column placement in _kolonGetir, ticket numbers wider than
 * their column, and a database error that ends the job before the spooler is ever called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "printer.h"
#include "printer_fixture.h"
#include "zozereexception.h"

namespace zozere {
namespace {

using test::FormatScope;
using test::SpoolerScope;

// Counts the reads, to see that the detail streams through the list.
class SayanListe : public LazyCiftTartiList {
public:
    explicit SayanListe(std::vector<CiftTarti> v) : v_(std::move(v)) {}
    std::size_t size() override { return v_.size(); }
    CiftTarti at(std::size_t i) override
    {
        ++okunan;
        return v_.at(i);
    }
    int okunan = 0;

private:
    std::vector<CiftTarti> v_;
};

// Returns everything writePrinter got; the step count is optional.
std::string bytesOf(PrintJob& job, SpoolerScope& spooler, int* steps = nullptr)
{
    int n = test::runAll(job);
    if (steps)
        *steps = n;
    return spooler.kayit.data;
}

std::vector<std::string> crlfLines(const std::string& s)
{
    std::vector<std::string> r;
    std::size_t b = 0;
    for (std::size_t e; (e = s.find("\r\n", b)) != std::string::npos; b = e + 2)
        r.push_back(s.substr(b, e - b));
    r.push_back(s.substr(b));
    return r;
}

const std::vector<Satir> BASLIK{Satir("FEXA KANTAR", true, false), Satir("izmir")};

std::vector<CiftTarti> tartilar()
{
    std::vector<CiftTarti> v;
    v.push_back(test::cikisTarti());
    // wraps into two lines; a code value of 26 letters without blanks
    CiftTarti b = test::cikisTarti("35 KL 4567", "AHMET MEHMET YILMAZ");
    // Five digits fill the 5-character TICNR column exactly.
    b.setFisNo(99999);
    b.setTekTarti2(TekTarti(test::kg(4560), test::zaman(6, 10, 0), std::nullopt,
                            KOperator("ABDURRAHMAN-ALI KARA"), TekTarti::FLAG_NORMAL));
    b.setKodlar(test::kodlar({{"Firma", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, {"Mal Cinsi", "KUM"}}));
    v.push_back(b);
    // three lines: first and next 15 characters
    CiftTarti c = test::cikisTarti("06 A 1");
    c.setKodlar(test::kodlar({{"Firma", "UZUN BIR FIRMA ADI OLAN BIR SIRKET"}}));  // fewer codes than fields
    v.push_back(c);
    return v;
}

// A report with one result, counted from the list size. The waiting form has no net; the finished
// form has 23340 = 3 × 7780.
Rapor tekSonuclu(bool bekleyen, std::shared_ptr<LazyCiftTartiList> liste)
{
    auto n = static_cast<long long>(liste->size());
    RaporSonuc rs(n, bekleyen ? std::nullopt : std::optional<Agirlik>(test::kg(23340)), liste);
    return Rapor(bekleyen ? "Bekleyen Araçlar" : "Bugün", DateTime{2026, 3, 5, 18, 45, 0}, {}, rs,
                 {{"Date Interval", "Bugün"}, {"Plaka", "tümü"}}, false, bekleyen);
}

TEST(EscpRaporTest, GoldenSummaries)
{
    FormatScope scope(FisFormat(), BASLIK);
    auto liste = std::make_shared<CiftTartiVector>(tartilar());
    // The counts and nets are given directly and need not match the list they share.
    std::vector<RaporSonuc> sonuclar{
        RaporSonuc(2, test::kg(15560), liste, RaporParametreleri{{"Plaka", "34 abc 12"}}),
        RaporSonuc(0, test::kg(0), liste, RaporParametreleri{{"Plaka", "06 A 1"}}),
        RaporSonuc(11, test::kg(123456), liste, RaporParametreleri{{"Plaka", "35 KL 4567"}}),
    };
    struct {
        const char* file;
        Rapor rapor;
    } cases[] = {
        {"ozet_tek.bin", tekSonuclu(false, liste)},
        {"ozet_bekleyen.bin", tekSonuclu(true, liste)},
        {"ozet_coklu.bin", Rapor("Plakaya Göre", DateTime{2026, 3, 5, 18, 45, 0}, sonuclar, std::nullopt, {}, true)},
        {"ozet_coklu_bos.bin", Rapor("Plakaya Göre", DateTime{2026, 3, 5, 18, 45, 0}, {}, std::nullopt, {}, true)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        SpoolerScope spooler;
        SistemESCPPrinter p;
        auto job = p.ozetRapor(c.rapor);
        int steps = 0;
        std::string b = bytesOf(*job, spooler, &steps);
        // A summary is built in one step and sent in a second one.
        EXPECT_EQ(steps, 2) << "one chunk and the sending step";
        test::expectGolden(c.file, b);
        // std::string with an explicit length is needed because the fixed prefix contains a NUL
        // byte; the report ends with a form feed.
        EXPECT_EQ(b.substr(0, 9), std::string("\x1bW\x00\x12\x1bx\x00\x1bP", 9));
        EXPECT_EQ(b.back(), '\f');
    }
}

TEST(EscpRaporTest, SummaryLayout)
{
    FormatScope scope(FisFormat(), BASLIK);
    auto liste = std::make_shared<CiftTartiVector>(tartilar());
    SpoolerScope spooler;
    SistemESCPPrinter p;
    Rapor r = tekSonuclu(true, liste);
    r.setParametreler({});
    auto job = p.ozetRapor(r);
    auto lines = crlfLines(bytesOf(*job, spooler));
    // no parameters: exactly one empty line between the date-time and the count
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[4], "REPORT DATE-TIME          : 05/03/2026 18:45");
    EXPECT_EQ(lines[5], "");
    // The count is wrapped in its own escape bytes, and the length of 35 is given because the
    // closing escape contains a NUL.
    EXPECT_EQ(lines[6], std::string("WAITING VEHICLE COUNT     : \x1bW\x01" "3\x1bW\x00", 35));
    // The eight pieces include the one after the last CRLF.
    EXPECT_EQ(lines.size(), 8u) << "a waiting report has no net line";
}

TEST(EscpRaporTest, ColumnsAreCentred)
{
    // The column is as wide as its longest entry, title included, and the dash line matches that
    // width. "COUNT" is 5 wide, so "7" becomes "    7".
    auto k = EpsonBasePrinter::_kolonGetir("COUNT", {"7", "1234", "12"});
    EXPECT_EQ(k, (std::vector<std::string>{"COUNT", "-----", "    7", " 1234", "   12"}));
    k = EpsonBasePrinter::_kolonGetir("AB", {"x", "long value"}, false);
    // With false, "long value" sets the width at 10: the title is centred with 4 blanks on each
    // side and "x" is padded on the right.
    EXPECT_EQ(k, (std::vector<std::string>{"    AB    ", "----------", "x         ", "long value"}));
    k = EpsonBasePrinter::_kolonGetir("ABCD", {"ab"}, false);
    EXPECT_EQ(k[2], " ab ");
    k = EpsonBasePrinter::_kolonGetir("ABC", {"a"});
    EXPECT_EQ(k[2], " a ");
}

TEST(EscpRaporTest, GoldenDetails)
{
    FormatScope scope(FisFormat(), BASLIK);
    std::vector<KodAlan> alanlar{KodAlan(1, "Firma"), KodAlan(2, "Mal Cinsi")};
    struct {
        const char* file;
        bool bekleyen;
        std::vector<CiftTarti> tartilar;
        const char* birim;
    } cases[] = {
        {"detay_biten.bin", false, tartilar(), "kg"},
        {"detay_bekleyen.bin", true, tartilar(), "kg"},
        {"detay_bos.bin", false, {}, "kg"},
        {"detay_birim_t.bin", false, {test::cikisTarti()}, "t"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The unit changes per case, so the "t" case prints tonnes in its headers. FormatScope's
        // destructor clears the setting at the end.
        util::setTaksimat(Agirlik::withoutDivision(1, c.birim, 0));
        auto liste = std::make_shared<SayanListe>(c.tartilar);
        SpoolerScope spooler;
        SistemESCPPrinter p;
        auto job = p.detayliRapor(tekSonuclu(c.bekleyen, liste), alanlar);
        EXPECT_TRUE(job->step());
        // The first step writes only the heading and reads no row.
        EXPECT_EQ(liste->okunan, 0) << "the heading reads no row";
        int steps = 1;
        while (job->step()) {
            ++steps;
            // After each step at most one row more than the steps so far has been read, which
            // shows the rows are streamed.
            EXPECT_LE(liste->okunan, steps);
        }
        std::string b = spooler.kayit.data;
        test::expectGolden(c.file, b);
        // Fixed start and end bytes of every detail report, with explicit lengths because of the
        // NUL bytes.
        EXPECT_EQ(b.substr(0, 10), std::string("\x1bW\x00\x1b\x0f\x1bx\x00\x1bM", 10));
        EXPECT_EQ(b.substr(b.size() - 7), std::string("\x12\x1bx\x01\x1bP\f", 7));
    }
}

TEST(EscpRaporTest, DetailRowsAndWrapping)
{
    FormatScope scope(FisFormat(), BASLIK);
    auto liste = std::make_shared<CiftTartiVector>(tartilar());
    SpoolerScope spooler;
    SistemESCPPrinter p;
    auto job = p.detayliRapor(tekSonuclu(false, liste), {KodAlan(1, "Firma"), KodAlan(2, "Mal Cinsi")});
    auto lines = crlfLines(bytesOf(*job, spooler));
    auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("TICNR") == 0; });
    ASSERT_NE(at, lines.end());
    // Column widths: 5 ticket, 10 plate, 10 date, 15 operator, 7 for each weight and 15 for each
    // code field. Trailing blanks are kept.
    EXPECT_EQ(*at, "TICNR LICENSE P.  EX. DATE  OPERATOR        2.W(kg) 1.W(kg) NET(kg) FIRMA           MAL CINSI      ");
    EXPECT_EQ(at[1], "----- ---------- ---------- --------------- ------- ------- ------- --------------- ---------------");
    EXPECT_EQ(at[2], " 1234 34 ABC 12  05/03/2026 MEHMET             4560   12340    7780 ACME            KUM            ");
    // The operator splits at its blank onto the next line. The 26-letter value with no blank is
    // cut after 15 letters, and the rest follows on the next line.
    EXPECT_EQ(at[3], "99999 35 KL 4567 06/03/2026 ABDURRAHMAN-ALI    4560   12340    7780 ABCDEFGHIJKLMNO KUM            ");
    EXPECT_EQ(at[4], "                            KARA                                    PQRSTUVWXYZ                    ");
    // The value splits at the blank after "UZUN BIR FIRMA". The next line holds the next 15
    // characters, "ADI OLAN BIR SI". The second code is empty because this weighing has only one
    // code.
    EXPECT_EQ(at[5], " 1234 06 A 1     05/03/2026 MEHMET             4560   12340    7780 UZUN BIR FIRMA                 ");
    EXPECT_EQ(at[6], "                                                                    ADI OLAN BIR SI                ");
}

TEST(EscpRaporTest, TicketNumbersWiderThanTheirColumnPrintWhole)
{
    FormatScope scope(FisFormat(), BASLIK);
    std::vector<CiftTarti> v;
    // 4294967297 is 2^32 + 1, which needs more than 32 bits. The int64 extremes include the sign
    // of the minimum.
    for (std::int64_t no : {std::int64_t{4294967297}, std::numeric_limits<std::int64_t>::max(),
                            std::numeric_limits<std::int64_t>::min()}) {
        v.push_back(test::cikisTarti());
        v.back().setFisNo(no);
    }
    SpoolerScope spooler;
    SistemESCPPrinter p;
    auto job = p.detayliRapor(tekSonuclu(false, std::make_shared<CiftTartiVector>(v)), {KodAlan(1, "Firma")});
    auto lines = crlfLines(bytesOf(*job, spooler));
    auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("TICNR") == 0; });
    ASSERT_NE(at, lines.end());
    // The number is printed whole with one blank after it, pushing the rest of the row right, and
    // is never cut to the 5-character column.
    EXPECT_EQ(at[2].substr(0, 11), "4294967297 ");
    EXPECT_EQ(at[3].substr(0, 20), "9223372036854775807 ");
    EXPECT_EQ(at[4].substr(0, 21), "-9223372036854775808 ");
}

TEST(EscpRaporTest, DatabaseFailureEndsTheJob)
{
    // size reports 2 rows, but every read throws.
    struct Bozuk : LazyCiftTartiList {
        std::size_t size() override { return 2; }
        CiftTarti at(std::size_t) override { throw DatabaseException(); }
    };
    FormatScope scope;
    SpoolerScope spooler;
    SistemESCPPrinter p;
    auto job = p.detayliRapor(tekSonuclu(false, std::make_shared<Bozuk>()), {});
    std::string text;
    try {
        while (job->step()) {
        }
    } catch (const ZozereException& e) {
        text = e.message();
    }
    // The DatabaseException reaches the caller with its own message, and no spooler call was made
    // because sending is the last step.
    EXPECT_EQ(text, DatabaseException().message());
    EXPECT_TRUE(spooler.kayit.calls.empty());
}

}  // namespace
}  // namespace zozere
