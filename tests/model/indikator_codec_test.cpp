// Frame codecs of the four indicator families and the weighable rule.
#include <gtest/gtest.h>

#include <stdexcept>

#include "agirlik.h"
#include "indikator.h"
#include "indikator_baykon_codec.h"
#include "indikator_fexa_codec.h"
#include "indikator_leon_codec.h"

namespace zozere {
namespace {

// Installs a division for one test.
struct Division {
    // Installs the division through util::setTaksimat for this object's lifetime and clears it in
    // the destructor, so later tests start without one.
    explicit Division(std::optional<Agirlik> t) { util::setTaksimat(std::move(t)); }
    ~Division() { util::setTaksimat(std::nullopt); }
};

Agirlik w(std::int64_t d, std::optional<std::string> unit, int decimals)
{
    return Agirlik::withoutDivision(d, std::move(unit), decimals);
}

template <typename Collector>
std::optional<std::string> collect(Collector t, std::string_view bytes)
{
    for (char c : bytes) {
        Adim a = t.ekle(c);
        if (a == Adim::Cerceve)
            return std::string(t.cerceve());
        if (a == Adim::Hata)
            return std::nullopt;
    }
    return std::nullopt;
}

// ---- R310 ---------------------------------------------------------------------

struct R310Case {
    const char* flags;
    const char* field;
    const char* unit;
    // ok false marks a frame coz must reject; the remaining fields are then not checked.
    bool ok = false;
    bool net = false, stable = false, zero = false, storable = false, test = false, over = false,
         under = false;
    std::optional<Agirlik> weight = {};
    std::optional<Agirlik> division = {};
};

TEST(R310Codec, DecodesEachFlagAndWeightField)
{
    // Flag positions hold N for net, S for stable, Z for zero, and P or T for storable or test
    // mode, with a blank meaning the flag is off. A weight of all H is over range and all L is
    // under range. A blank unit gives no unit, and a point sets the decimals, so "   0.005" in t
    // is 5 at three decimals.
    const R310Case cases[] = {
        {" S P", "    1250", "kg", true, false, true, false, true, false, false, false, w(1250, "kg", 0), w(1, "kg", 0)},
        {"N   ", "-  12.34", "kg", true, true, false, false, false, false, false, false, w(-1234, "kg", 2), w(1, "kg", 2)},
        {" SZ ", "    0000", "kg", true, false, true, true, false, false, false, false, w(0, "kg", 0), w(1, "kg", 0)},
        {" S T", "    1250", "kg", true, false, true, false, false, true, false, false, w(1250, "kg", 0), w(1, "kg", 0)},
        {" S  ", "HHHHHHHH", "kg", true, false, true, false, false, false, true, false},
        {"    ", "LLLLLLLL", "kg", true, false, false, false, false, false, false, true},
        {"   P", "    1250", "  ", true, false, false, false, true, false, false, false, w(1250, std::nullopt, 0), w(1, std::nullopt, 0)},
        {"   P", "   0.005", " t", true, false, false, false, true, false, false, false, w(5, "t", 3), w(1, "t", 3)},
        {" STT", "    1250", "kg", false},
        {"X S ", "    1250", "kg", false},
        {" S P", "x   1250", "kg", true, false, true, false, true, false, false, false, w(1250, "kg", 0), w(1, "kg", 0)},
        {" S P", "   12 34", "kg", false},   // a blank inside the number
        {" S P", "        ", "kg", false},   // no digits
        {" S P", " 1.2.3  ", "kg", false},
        {" S P", "   1,250", "kg", false},
    };
    for (const auto& c : cases) {
        // The frame is flags(4), blank, weight(8), blank, unit(2) and CR, so 4+1+8+1+2+1 = 17
        // bytes.
        std::string frame = std::string(c.flags) + " " + c.field + " " + c.unit + "\r";
        ASSERT_EQ(frame.size(), 17u);
        SCOPED_TRACE(frame);
        Cozum r = codec::r310::coz(frame);
        ASSERT_EQ(bool(r), c.ok) << r.hata;
        if (!c.ok)
            continue;
        const auto& o = *r.okuma;
        EXPECT_EQ(o.net, c.net);
        EXPECT_EQ(o.stability, c.stable);
        EXPECT_EQ(o.zero, c.zero);
        EXPECT_EQ(o.tartiYapilabilir, std::optional<bool>(c.storable));
        EXPECT_EQ(o.testModu, c.test);
        EXPECT_EQ(o.yukariAsim, c.over);
        EXPECT_EQ(o.asagiAsim, c.under);
        EXPECT_EQ(o.agirlik, c.weight);
        // The division reported with a frame is one unit at the frame's own decimals, as in w(1,
        // "kg", 2) for a 12.34 kg reading.
        EXPECT_EQ(r.taksimat, c.division);
    }
}

TEST(R310Codec, CollectorDropsOnePartialFrame)
{
    const std::string frame = " S P     1250 kg\r";
    EXPECT_EQ(collect(codec::r310::toplayici(), frame + "\n"), frame);
    EXPECT_FALSE(codec::r310::coz(" S P    1250 kg"));  // short
    // One partial line before a frame is skipped; two in a row make the collector fail, so collect
    // returns nullopt.
    EXPECT_EQ(collect(codec::r310::toplayici(), "1250 kg\r\n" + frame + "\n"), frame);
    EXPECT_EQ(collect(codec::r310::toplayici(), "1250 kg\r\n 12 kg\r\n" + frame + "\n"), std::nullopt);
    // 18 characters without a line feed end the frame as they stand.
    EXPECT_EQ(collect(codec::r310::toplayici(), std::string(30, 'x')), std::string(18, 'x'));
}

TEST(R310Codec, CollectorHoldsAtMostItsCapacity)
{
    using T = codec::SatirToplayici;
    // A capacity above KAPASITE throws invalid_argument, and so do the arguments 0, 0.
    EXPECT_THROW(T('\n', 17, T::KAPASITE + 1), std::invalid_argument);
    EXPECT_THROW(T('\n', 0, 0), std::invalid_argument);
    // a collector at its capacity frames what it holds
    T t('\n', 4, T::KAPASITE);
    std::string bytes(T::KAPASITE + 3, 'y');
    // Given KAPASITE + 3 bytes without the separator, the collector frames exactly KAPASITE bytes.
    EXPECT_EQ(collect(t, bytes), std::string(T::KAPASITE, 'y'));
}

// ---- Q5 -----------------------------------------------------------------------

TEST(Q5Codec, LettersGiveStabilityNetAndRange)
{
    // A Q5 frame is a letter and six characters. A is stable gross, B stable net, C unstable gross
    // and D unstable net. Leading blanks and a leading minus are allowed, but not a minus after a
    // digit, a letter among the digits or an all-blank field.
    struct Case {
        const char* frame;
        bool ok = false, stable = false, net = false;
        std::int64_t deger = 0;
    } cases[] = {
        {"A001250", true, true, false, 1250}, {"B000010", true, true, true, 10},
        {"C   125", true, false, false, 125}, {"D-00012", true, false, true, -12},
        {"X001250", false},                   {"A00a250", false},
        {"A      ", false},                   {"A0-1250", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        bool eksi = false;
        Cozum r = codec::q5::coz(c.frame, false, eksi);
        ASSERT_EQ(bool(r), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(r.okuma->stability, c.stable);
        EXPECT_EQ(r.okuma->net, c.net);
        EXPECT_EQ(r.okuma->agirlik, Agirlik::withoutDivision(c.deger));  // no division known
        // eksi is an in/out flag that the caller keeps between frames; it records whether the last
        // in-range reading was negative.
        EXPECT_EQ(eksi, c.deger < 0);
    }
}

TEST(Q5Codec, OutOfRangeFollowsTheLastInRangeSign)
{
    bool eksi = false;
    // E frames are out of range, and whether that means under or over depends on eksi and the
    // second argument. After -100, an E with true is under range. With false, as for a first
    // reading, it is over range. After +100, an E is over range again.
    ASSERT_TRUE(codec::q5::coz("A-00100", false, eksi));
    Cozum under = codec::q5::coz("E000000", true, eksi);
    EXPECT_TRUE(under.okuma->asagiAsim);
    // An out-of-range reading carries no weight.
    EXPECT_FALSE(under.okuma->agirlik);
    // The first reading after a start or a failure: over range.
    Cozum first = codec::q5::coz("E000000", false, eksi);
    EXPECT_TRUE(first.okuma->yukariAsim);
    ASSERT_TRUE(codec::q5::coz("A000100", true, eksi));
    EXPECT_TRUE(codec::q5::coz("E      ", true, eksi).okuma->yukariAsim);
}

// A frame's number, like a polled Baykon's count, is a count in the last
// decimal of the installation's division.
struct SayimDurumu {
    Agirlik taksimat;
    Agirlik agirlik;  // of the count 1000
};
// Each row reads the count 1000 under a different division. The unit and decimals come from the
// division, so one decimal gives 100.0 kg and three decimals in t give 1.000 t. The division's
// step (5 or 2) does not scale the count.
const SayimDurumu SAYIMLAR[] = {
    {w(1, "kg", 0), w(1000, "kg", 0)},   // 1000 kg
    {w(5, "kg", 1), w(1000, "kg", 1)},   // 100.0 kg
    {w(1, "kg", 1), w(1000, "kg", 1)},   // 100.0 kg
    {w(1, "kg", 2), w(1000, "kg", 2)},   // 10.00 kg
    {w(2, "t", 3), w(1000, "t", 3)},     // 1.000 t
};

TEST(Q5Codec, ACountTakesTheInstallationDivisionsUnitAndDecimals)
{
    for (const auto& c : SAYIMLAR) {
        SCOPED_TRACE(c.taksimat.str());
        Division d(c.taksimat);
        bool eksi = false;
        Cozum r = codec::q5::coz("A001000", false, eksi);
        ASSERT_TRUE(r);
        EXPECT_EQ(r.okuma->agirlik, c.agirlik);
        EXPECT_EQ(r.okuma->agirlik->str(), c.agirlik.str());
    }
}

// ---- Baykon continuous ------------------------------------------------------

std::string baykonFrame(unsigned char a, unsigned char b, const std::string& digits, int chkDelta = 0)
{
    // Builds STX, status bytes a and b, a blank, six weight digits, six zero digits and CR, which
    // is 17 bytes. A checksum byte is then appended so that all 18 bytes sum to a multiple of 256,
    // and chkDelta shifts it to make a bad checksum.
    std::string f = std::string("\x02") + char(a) + char(b) + ' ' + digits + "000000\r";
    unsigned sum = 0;
    for (unsigned char c : f)
        sum += c;
    f += char((256 - sum % 256 + chkDelta) % 256);
    return f;
}

Cozum baykonDecode(const std::string& f)
{
    // The decoder takes the 17 frame bytes and the checksum byte separately, just as a collector
    // yields them.
    return codec::baykon::surekliCoz(std::string_view(f).substr(0, 17), static_cast<unsigned char>(f[17]));
}

TEST(BaykonCodec, ContinuousFrames)
{
    // Status byte A holds a decimal code in its low three bits and an increment code in the next
    // two, above 0x20. For a32 the cases expect one decimal and a division of 2.
    const unsigned char a32 = 0x20 | (2 << 3) | 3;  // decimal code 3, increment 2
    struct Case {
        std::string frame;
        bool ok = false, net = false, stable = false, over = false;
        std::optional<Agirlik> weight = {}, division = {};
    } cases[] = {
        {baykonFrame(a32, 0x20 | 0x11, "001234"), true, true, true, false, w(1234, "kg", 1), w(2, "kg", 1)},
        {baykonFrame(a32, 0x20 | 0x13, "001234"), true, true, true, false, w(-1234, "kg", 1), w(2, "kg", 1)},
        {baykonFrame(0x20 | (1 << 3) | 0, 0x30, "000012"), true, false, true, false, w(12, "kg", 0), w(100, "kg", 0)},
        {baykonFrame(0x20 | (3 << 3) | 1, 0x28, "  1234"), true, false, false, false, w(1234, "g", 0), w(50, "g", 0)},
        {baykonFrame(0x20 | (1 << 3) | 2, 0x34, "999999"), true, false, true, true, w(999999, "kg", 0), w(1, "kg", 0)},
        {baykonFrame(0x20 | (0 << 3) | 3, 0x30, "001234"), false},  // increment code 0
        {baykonFrame(a32, 0x30, "001234", 1), false},               // checksum off by one
        {baykonFrame(a32, 0x30, "0012a4"), false},
        {"\x03" + baykonFrame(a32, 0x30, "001234").substr(1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hexDump(c.frame));
        Cozum r = baykonDecode(c.frame);
        ASSERT_EQ(bool(r), c.ok) << r.hata;
        if (!c.ok)
            continue;
        EXPECT_EQ(r.okuma->net, c.net);
        EXPECT_EQ(r.okuma->stability, c.stable);
        EXPECT_EQ(r.okuma->yukariAsim, c.over);
        EXPECT_EQ(r.okuma->agirlik, c.weight);
        EXPECT_EQ(r.taksimat, c.division);
    }
}

TEST(BaykonCodec, NegativeReadingIsNotWeighable)
{
    // Even with the frame's own division installed, a negative reading cannot be weighed.
    Cozum r = baykonDecode(baykonFrame(0x20 | (2 << 3) | 3, 0x33, "001234"));
    Division d(r.taksimat);
    IndikatorStatus s(nullptr, *r.okuma);
    EXPECT_FALSE(s.tartiYapilabilir);
}

TEST(BaykonCodec, GaplessStreamSplitAtEveryOffsetGivesWholeFrames)
{
    const unsigned char a = 0x20 | (1 << 3) | 2;
    // Status byte B = STX and a checksum byte = STX both tempt a false start.
    std::string stream;
    for (const char* d : {"000101", "000102", "000103", "000104"})
        stream += baykonFrame(a, 0x02 | 0x30, d);
    // Starting at each of the 18 offsets of a frame, the collector must resynchronise on a whole
    // frame without ever reporting an error.
    for (std::size_t off = 0; off < 18; ++off) {
        SCOPED_TRACE(off);
        codec::baykon::Toplayici t;
        std::optional<std::string> got;
        std::size_t i = off;
        for (; i < stream.size(); ++i) {
            Adim s = t.ekle(stream[i]);
            ASSERT_NE(s, Adim::Hata);
            if (s == Adim::Cerceve) {
                got = std::string(t.cerceve());
                break;
            }
        }
        ASSERT_TRUE(got);
        ASSERT_LT(i + 1, stream.size());
        // The byte after the collected 17 is that frame's checksum, so it is passed separately.
        Cozum r = codec::baykon::surekliCoz(*got, static_cast<unsigned char>(stream[i + 1]));
        ASSERT_TRUE(r) << r.hata;
    }
}

TEST(BaykonCodec, CollectorSkipsNoiseAndTruncatedFramesButNotForever)
{
    const std::string good = baykonFrame(0x20 | (1 << 3) | 2, 0x30, "000500");
    std::string cut = good.substr(0, 9) + "\r";  // a frame cut short
    // Noise and a frame cut short before a good frame are skipped. The result is the good frame's
    // first 17 bytes, without its checksum.
    EXPECT_EQ(collect(codec::baykon::Toplayici{}, "noise" + cut + good), good.substr(0, 17));
    // 200 bytes of noise exceed what the collector will skip, so it fails before the good frame
    // arrives.
    EXPECT_EQ(collect(codec::baykon::Toplayici{}, std::string(200, 'x') + good), std::nullopt);
}

// ---- Baykon polled ------------------------------------------------------------

TEST(BaykonCodec, RequestFramesCarryTheirLrc)
{
    namespace b = codec::baykon;
    // istek wraps a hex body with its check characters, and each fixed request constant must equal
    // the frame built from its body.
    EXPECT_EQ(b::istek("000300020001"), b::DURUM_ISTEGI);
    EXPECT_EQ(b::istek("000300000002"), b::AGIRLIK_ISTEGI);
    EXPECT_EQ(b::istek("0010000800010200" "01"), b::SIFIRLA);
    EXPECT_EQ(b::istek("001000080001020002"), b::DARA_AL);
    EXPECT_EQ(b::istek("001000080001020003"), b::DARA_SIL);
}

TEST(BaykonCodec, PolledStatusReplies)
{
    namespace b = codec::baykon;
    struct Case {
        std::string reply;
        bool ok = false, over = false, under = false, stable = false, net = false;
    } cases[] = {
        {b::istek("0003020002"), true, false, false, true, false},
        {b::istek("000302000A"), true, false, false, true, true},
        {b::istek("0003020006"), true, false, false, false, false},
        {b::istek("0003024007"), true, true, false, false, false},  // over whatever 10 holds
        {b::istek("0003025000"), true, false, true, false, false},
        {b::istek("0003020003"), false},  // low bits not 2
        {b::istek("0003021002"), false},  // unknown range
        {b::istek("0003830002"), false},  // error reply
        {b::istek("000302000a"), false},  // not capital hex
        {b::istek("0003020002").substr(0, 13) + "\n", false},
        {b::istek("00030200020"), false},  // wrong length
    };
    std::string badLrc = b::istek("0003020002");
    // Switching the character at index 12 between '0' and '1' must make an otherwise valid status
    // reply fail.
    badLrc[12] = badLrc[12] == '0' ? '1' : '0';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        b::DurumCozum d = b::durumCoz(c.reply);
        ASSERT_EQ(d.durum.has_value(), c.ok) << d.hata;
        if (!c.ok)
            continue;
        EXPECT_EQ(d.durum->yukariAsim, c.over);
        EXPECT_EQ(d.durum->asagiAsim, c.under);
        EXPECT_EQ(d.durum->stability, c.stable);
        EXPECT_EQ(d.durum->net, c.net);
    }
    EXPECT_FALSE(b::durumCoz(badLrc).durum);
}

TEST(BaykonCodec, PolledWeightReplies)
{
    namespace b = codec::baykon;
    // The reply's four data bytes are read as a signed 32-bit count: 0000FFFF is 65535 and
    // FFFFFF9C is -100. An error reply or a status-sized reply gives no count.
    EXPECT_EQ(b::agirlikCoz(b::istek("0003040000FFFF")).sayi, 65535);
    EXPECT_EQ(b::agirlikCoz(b::istek("000304FFFFFF9C")).sayi, -100);
    EXPECT_EQ(b::agirlikCoz(b::istek("00030400000000")).sayi, 0);
    EXPECT_FALSE(b::agirlikCoz(b::istek("000383FFFFFF9C")).sayi);
    EXPECT_FALSE(b::agirlikCoz(b::istek("0003020002")).sayi);
    Division d(w(1, "kg", 0));
    // sorguCoz joins a status and a count. With the 1 kg division the count 1500 gives 1500 kg,
    // and with only the first Durum flag set the reading has no weight.
    Cozum r = b::sorguCoz(b::Durum{false, false, true, false}, 1500);
    EXPECT_EQ(r.okuma->agirlik, w(1500, "kg", 0));
    EXPECT_FALSE(b::sorguCoz(b::Durum{true, false, false, false}, 1500).okuma->agirlik);
}

TEST(BaykonCodec, APolledCountTakesTheInstallationDivisionsUnitAndDecimals)
{
    namespace b = codec::baykon;
    for (const auto& c : SAYIMLAR) {
        SCOPED_TRACE(c.taksimat.str());
        Division d(c.taksimat);
        // 0x3E8 is the count 1000, so these weights match the Q5 table.
        Cozum r = b::sorguCoz(b::Durum{false, false, true, false}, b::agirlikCoz(b::istek("00030400000" "3E8")).sayi);
        ASSERT_TRUE(r);
        EXPECT_EQ(r.okuma->agirlik, c.agirlik);
        EXPECT_EQ(r.okuma->agirlik->str(), c.agirlik.str());
        // at least one division: weighable
        EXPECT_TRUE(IndikatorStatus(nullptr, *r.okuma).tartiYapilabilir);
    }
}

// ---- Leon ---------------------------------------------------------------------

TEST(LeonCodec, Frames)
{
    struct Case {
        std::string frame;
        bool ok = false;
        std::optional<Agirlik> weight = {};
        bool over = false, under = false, net = false, zero = false, stable = false;
        std::optional<bool> weighable = {};
    } cases[] = {
        {"\x50+ 12.50", true, w(1250, std::nullopt, 2), false, false, false, false, true, std::nullopt},
        {"\x10- 12.50", true, w(-1250, std::nullopt, 2), false, false, false, false, true, std::nullopt},
        {"\x01+ 12.50", true, std::nullopt, false, false, false, false, false, false},
        {"\x08-      ", true, std::nullopt, false, true, false, false, false, false},
        {"\x08+      ", true, std::nullopt, true, false, false, false, false, false},
        {"\x08x      ", true, std::nullopt, false, false, false, false, false, false},
        {"\x16+     0", true, w(0, std::nullopt, 0), false, false, true, true, true, std::nullopt},
        {"\x30+  1250", true, w(1250, std::nullopt, 0), false, false, false, false, true, false},
        {"\x10+      ", true, std::nullopt, false, false, false, false, true, std::nullopt},
        {"\x10+ 1.2.3", false},
        {"\x10+ 12 50", false},
        {"\x10+ 12a50", false},
        {"\x10+  .1234", false},  // nine characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hexDump(c.frame));
        Cozum r = codec::leon::coz(c.frame);
        ASSERT_EQ(bool(r), c.ok) << r.hata;
        if (!c.ok)
            continue;
        EXPECT_EQ(r.okuma->agirlik, c.weight);
        EXPECT_EQ(r.okuma->yukariAsim, c.over);
        EXPECT_EQ(r.okuma->asagiAsim, c.under);
        EXPECT_EQ(r.okuma->net, c.net);
        EXPECT_EQ(r.okuma->zero, c.zero);
        EXPECT_EQ(r.okuma->stability, c.stable);
        EXPECT_EQ(r.okuma->tartiYapilabilir, c.weighable);
    }
}

TEST(LeonCodec, FrameWithoutPointKeepsNoDecimalsUnderADecimalDivision)
{
    Division d(w(5, "kg", 1));
    Cozum r = codec::leon::coz("\x10+  1250");
    // With a decimal division installed, a frame without a point keeps zero decimals but takes the
    // division's unit.
    EXPECT_EQ(r.okuma->agirlik, w(1250, "kg", 0));
    // A blank display: a valid reading that may not be weighed.
    Cozum blank = codec::leon::coz("\x10+      ");
    ASSERT_TRUE(blank);
    EXPECT_FALSE(IndikatorStatus(nullptr, *blank.okuma).tartiYapilabilir);
}

TEST(LeonCodec, CollectorKeepsTheLastEightAndIsBounded)
{
    // The collector keeps the last eight bytes before a CR. Leading noise is dropped, and one
    // short fragment before a frame is tolerated, but two fragments fail, as do 100 digits without
    // a CR.
    const std::string frame = "\x10+ 12.50";
    EXPECT_EQ(collect(codec::leon::Toplayici{}, "xyz" + frame + "\r"), frame);
    EXPECT_EQ(collect(codec::leon::Toplayici{}, "2.50\r" + frame + "\r"), frame);
    EXPECT_EQ(collect(codec::leon::Toplayici{}, "2.50\r50\r" + frame + "\r"), std::nullopt);
    EXPECT_EQ(collect(codec::leon::Toplayici{}, std::string(100, '1') + "\r"), std::nullopt);
}

// ---- weighable rule -----------------------------------------------------------

TEST(IndikatorStatus, WeighableRuleComparesWeightsAsDecimals)
{
    struct Case {
        std::optional<Agirlik> weight, division;
        bool stable, over, under, expected;
    } cases[] = {
        {w(1, "kg", 0), w(1, "kg", 0), true, false, false, true},
        {w(0, "kg", 0), w(1, "kg", 0), true, false, false, false},
        {w(-5, "kg", 0), w(1, "kg", 0), true, false, false, false},
        {w(5, "kg", 0), w(1, "kg", 0), false, false, false, false},
        {w(5, "kg", 0), w(1, "kg", 0), true, true, false, false},
        {w(5, "kg", 0), w(1, "kg", 0), true, false, true, false},
        {w(5, "kg", 1), w(1, "kg", 0), true, false, false, false},  // 0.5 kg under 1 kg
        {w(10, "kg", 1), w(1, "kg", 0), true, false, false, true},
        {w(1, "kg", 0), w(5, "kg", 1), true, false, false, true},   // 1 kg over 0.5 kg
        {w(-20, "kg", 0), std::nullopt, true, false, false, true},  // no division anywhere
        {std::nullopt, std::nullopt, true, false, false, false},
        {std::nullopt, w(1, "kg", 0), true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight ? c.weight->str() : "-");
        Division d(c.division);
        IndikatorStatus s(nullptr, false, c.stable, false, c.over, c.under, c.weight);
        EXPECT_EQ(s.tartiYapilabilir, c.expected);
    }
    Division d(w(1, "kg", 0));
    // With its last argument true, a reading is weighable even without a weight or stability.
    EXPECT_TRUE(IndikatorStatus(nullptr, false, false, false, false, false, std::nullopt, true).tartiYapilabilir);
}

}  // namespace
}  // namespace zozere
