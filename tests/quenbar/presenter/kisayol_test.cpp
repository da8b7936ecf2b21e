#include "quenbar/presenter/kisayol.h"

#include <gtest/gtest.h>

namespace zozere::quenbar {
namespace {

KisayolListesi menuHarfleri(std::initializer_list<const char*> menuler)
{
    KisayolListesi l;
    for (const char* m : menuler)
        kisayolAyir(m, l);
    return l;
}

TEST(Kisayol, MenuTitlesReserveTheLetterAfterTheirFirstAmpersand)
{
    EXPECT_EQ(menuHarfleri({"&File", "&Printer", "&Help"}), (KisayolListesi{U'F', U'P', U'H'}));
    // Lower-case letters are reserved upper-cased, each once; a trailing "&" adds nothing.
    EXPECT_EQ(menuHarfleri({"&dosya", "&Dosya", "Yardım&", "no mnemonic"}), (KisayolListesi{U'D'}));
    EXPECT_EQ(menuHarfleri({"&ğ"}), (KisayolListesi{U'Ğ'}));
}

TEST(Kisayol, EachButtonTakesItsFirstFreeCharacter)
{
    struct Durum {
        const char* etiket;
        const char* beklenen;
    };
    // One sequence of buttons, as start-up adds them with the English menu letters taken.
    const Durum sira[] = {
        {"Material Report", "&Material Report"},
        {"Mine Report", "M&ine Report"},
        {"Firm Report", "Fi&rm Report"},        // F and i are taken
        {"MIR", "MIR"},                          // every character reserved: no mnemonic
        {"mir e", "mir& e"},                     // a blank is a candidate like a letter
        {"R&D Report", "R&&&D Report"},          // the name's "&" is a letter, never the mnemonic
        {"çay", "&çay"},
    };
    KisayolListesi l = menuHarfleri({"&File", "&Printer", "&Help"});
    for (const Durum& d : sira) {
        SCOPED_TRACE(d.etiket);
        EXPECT_EQ(kisayolKarakteriBul(d.etiket, l), d.beklenen);
    }
    EXPECT_NE(std::find(l.begin(), l.end(), U'Ç'), l.end());
}

TEST(Kisayol, AnAmpersandOnlyLabelGetsNoMnemonicButStaysALetter)
{
    KisayolListesi l;
    EXPECT_EQ(kisayolKarakteriBul("&&", l), "&&&&");
    EXPECT_TRUE(l.empty());
}

}  // namespace
}  // namespace zozere::quenbar
