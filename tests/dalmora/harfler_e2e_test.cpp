// The real administration program under Xvfb in Turkish: each page button whose
// letter the menu bar ("&Dosya", "&Yardım") once shared is pressed by its own
// Alt+letter on the first press, whatever has the focus on the page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "dalmora/kurulum.h"
#include "e2e/harness.h"
#include "testenv.h"

namespace zozere::test {
namespace {

using namespace zozere::e2e;

constexpr const char* PENCERE = "FEXA Kantar Yönetici";
constexpr const char* YAZICI_PORTU = "/dev/ttyS0";

// A page, the keys that prepare it, the button's Alt+letter, what the trace
// shows of the press, the window that has the keyboard then (when it waits for
// one), the key that closes what it opened and what the trace shows of that.
struct Dugme {
    int sayfa;
    std::vector<std::string> hazirlik;
    const char* tus;
    Match etki;
    const char* odak;
    const char* kapat;
    Match kapandi;
};

TEST(DalmoraHarfler, EachPageButtonAnswersItsOwnLetterInTurkish)
{
    TempDir root;
    PtyPrinter printer;
    dalmoraKurulumuYap(root.path(), YAZICI_PORTU);
    Session s(programPath("Dalmora"),
              {.root = root.path(), .args = {"-l", "tr"}, .ports = {{YAZICI_PORTU, printer.path()}}});
    s.trace().waitFor({{"ev", "window"}, {"title", "Yönetici Girişi"}, {"shown", "true"}});
    s.waitForFocus("Yönetici Girişi");
    keys::type(YONETICI_SIFRESI);
    keys::send({"Return"});
    s.trace().waitForAll({{{"ev", "window"}, {"title", PENCERE}, {"shown", "true"}}, {{"ev", "ready"}}});
    s.waitForFocus(PENCERE);

    const Dugme dugmeler[] = {
        {0, {}, "alt+k", {{"ev", "window"}, {"title", "Kodları Düzenle"}, {"shown", "true"}}, "Kodları Düzenle",
         "Escape", {{"ev", "window"}, {"title", "Kodları Düzenle"}, {"shown", "false"}}},
        // No operator is selected.
        {1, {}, "alt+f", {{"ev", "dialog"}, {"kind", "error"}, {"text", "Lütfen bir operatör seçin."}}, "Hata",
         "Return", {{"ev", "answer"}, {"kind", "error"}}},
        // The dialog searches the ports first, behind its waiting dialog.
        {8, {}, "alt+t", {{"ev", "window"}, {"title", "Lütfen bekleyiniz..."}, {"shown", "false"}},
         "İndikatör Değiştir", "Escape", {{"ev", "window"}, {"title", "İndikatör Değiştir"}, {"shown", "false"}}},
        {11, {}, "alt+f", {{"ev", "print"}, {"kind", "trial"}, {"state", "started"}}, nullptr, nullptr,
         {{"ev", "print"}, {"kind", "trial"}, {"state", "done"}}},
        {13, {}, "alt+v", {{"ev", "window"}, {"title", "Veritabanını Dışarı Aktar"}, {"shown", "true"}},
         "Veritabanını Dışarı Aktar", "Escape",
         {{"ev", "window"}, {"title", "Veritabanını Dışarı Aktar"}, {"shown", "false"}}},
        // Two different passwords typed, the focus left in the second field; last,
        // as the focus stays there.
        {3, {"Tab", "a", "Tab", "b"}, "alt+f",
         {{"ev", "dialog"}, {"kind", "error"}, {"text", "İki farklı şifre girdiniz."}}, "Hata", "Return",
         {{"ev", "answer"}, {"kind", "error"}}},
    };
    int sayfa = 0;
    for (const Dugme& d : dugmeler) {
        SCOPED_TRACE("page " + std::to_string(d.sayfa) + ", " + d.tus);
        // Down and Up in the page tree, which has the focus.
        while (sayfa != d.sayfa) {
            const Mark m = s.trace().mark();
            keys::send({sayfa < d.sayfa ? "Down" : "Up"});
            sayfa += sayfa < d.sayfa ? 1 : -1;
            s.trace().waitFor({{"ev", "page"}, {"index", std::to_string(sayfa)}}, m);
        }
        if (!d.hazirlik.empty())
            keys::send(d.hazirlik);
        const Mark once = s.trace().mark();
        keys::send({d.tus});
        s.trace().waitFor(d.etki, once);
        const auto& olaylar = s.trace().events();
        for (std::size_t i = once.index; i < olaylar.size(); ++i)
            EXPECT_NE(olaylar[i].ev(), "menu") << olaylar[i].line();
        if (d.odak)
            s.waitForFocus(d.odak);
        const Mark sonra = s.trace().mark();
        if (d.kapat)
            keys::send({d.kapat});
        s.trace().waitFor(d.kapandi, d.kapat ? sonra : once, 30s);
        s.waitForFocus(PENCERE);
    }
    EXPECT_TRUE(printer.waitFor([](const std::string& b) { return b.find("DENEME") != std::string::npos; }))
        << printer.bytes();
    keys::send({"ctrl+q"});
    EXPECT_EQ(s.waitExit(), 0);
}

}  // namespace
}  // namespace zozere::test
