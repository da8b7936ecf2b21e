/*
 * Encodes and decodes the Baykon serial protocol in both modes. For continuous output, Toplayici
 * aligns the byte stream on STX and CR, checksum covers the trailing byte, and surekliCoz turns
 * the status bytes and digits into a reading plus the division the frame implies. For polling,
 * istek builds requests and cevapHatasi checks a reply's length, CR and LRC. durumCoz and
 * agirlikCoz then pull out the flags and the signed count, and sorguCoz joins them. Failures come
 * back as error texts, not exceptions.
 */
#include "indikator_baykon_codec.h"

#include "util.h"
#include "zozereexception.h"

namespace zozere::codec::baykon {

namespace {

// Only capital hex digits count. A lowercase letter gives -1, which fails the LRC and field
// checks.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const char* HEX = "0123456789ABCDEF";

// Length, CR, LRC and the error reply of a polled answer.
std::string cevapHatasi(std::string_view r, std::size_t len)
{
    // The LRC covers the pairs between '@' and the LRC itself. For a 14-byte reply that is bytes
    // 1-10, with the LRC at 11-12 and CR at 13.
    if (r.size() != len)
        return "uzunluk " + std::to_string(r.size());
    if (r.back() != CR)
        return "CR yok";
    auto sum = lrc(r.substr(1, len - 4));
    std::string_view given = r.substr(len - 3, 2);
    if (!sum || given[0] != HEX[*sum >> 4] || given[1] != HEX[*sum & 15])
        return "LRC hatalı";
    if (r.substr(5, 2) == "83")
        return "hata cevabı";
    return {};
}

}  // namespace

Adim Toplayici::atla(std::size_t n)
{
    // Skipped bytes add up across frames until bastan, so the limit bounds a whole read.
    atlanan_ += n;
    buf_.erase(0, n);
    return atlanan_ > ATLAMA_SINIRI ? Adim::Hata : Adim::Devam;
}

Adim Toplayici::ekle(char c)
{
    // A full buffer is left only after a frame was handed out, because a misaligned one is trimmed
    // below. Clearing here lets the next byte start a new frame.
    if (buf_.size() >= CERCEVE)
        buf_.clear();  // the previous frame was handed out
    // Outside a frame, every byte but STX is skipped and counted.
    if (buf_.empty() && c != STX) {
        ++atlanan_;
        return atlanan_ > ATLAMA_SINIRI ? Adim::Hata : Adim::Devam;
    }
    buf_.push_back(c);
    if (buf_.size() < CERCEVE)
        return Adim::Devam;
    if (buf_.back() == CR)
        return Adim::Cerceve;
    // Misaligned: resynchronise on the next STX after this one.
    std::size_t next = buf_.find(STX, 1);
    // Example: bytes 0-16 end without CR and the next STX sits at 5. Bytes 0-4 are dropped and
    // 5-16 become the new frame's start. With no further STX, all 17 bytes go.
    return atla(next == std::string::npos ? buf_.size() : next);
}

unsigned char checksum(std::string_view f)
{
    unsigned sum = 0;
    for (unsigned char c : f)
        sum += c;
    // Two's complement of the byte sum. A sum of 499 (243 mod 256) gives 13, so frame plus
    // checksum sums to 512.
    return static_cast<unsigned char>((256 - sum % 256) % 256);
}

Cozum surekliCoz(std::string_view f, unsigned char chk)
{
    if (f.size() != CERCEVE || f[0] != STX || f[16] != CR)
        return Cozum::fail("çerçeve hatalı");
    if (checksum(f) != chk)
        return Cozum::fail("checksum hatalı");
    auto a = static_cast<unsigned char>(f[1]);
    auto b = static_cast<unsigned char>(f[2]);
    static const int artis[] = {0, 1, 2, 5};
    // Bits 3-4 of A index the step table. A = 11 gives step 1 and decimal code 3: one decimal,
    // division 0.1. A = 16 gives step 2 and code 0: no decimals, division 200.
    int inc = artis[(a / 8) % 4];
    if (inc == 0)
        return Cozum::fail("artış kodu 0");
    int d = a & 7;
    int decimals = d > 2 ? d - 2 : 0;
    std::int64_t div = inc;
    for (int i = d; i < 2; ++i)
        div *= 10;
    // The six digits may be padded with spaces. The sign comes only from B, so a negative number
    // in the digits is rejected.
    auto digits = tamSayi(util::trim(f.substr(4, 6)));
    if (!digits || *digits < 0)
        return Cozum::fail("ağırlık hatalı");
    std::int64_t v = (b & 2) ? -*digits : *digits;
    std::string unit = (b & 16) ? "kg" : "g";

    Cozum c;
    IndikatorOkuma o;
    o.net = b & 1;
    o.yukariAsim = b & 4;
    o.stability = !(b & 8);
    try {
        // Weight and division share the frame's unit and decimals. If either constructor throws,
        // the decode fails.
        o.agirlik = Agirlik::withoutDivision(v, unit, decimals);
        c.taksimat = Agirlik::withoutDivision(div, unit, decimals);
    } catch (const ZozereException&) {
        return Cozum::fail("ağırlık hatalı");
    }
    c.okuma = std::move(o);
    return c;
}

std::optional<unsigned char> lrc(std::string_view pairs)
{
    // An odd length cannot be pairs. Example: "0003" sums to 3 and gives 253, written FD.
    if (pairs.size() % 2)
        return std::nullopt;
    unsigned sum = 0;
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        int hi = hexDigit(pairs[i]), lo = hexDigit(pairs[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        sum += static_cast<unsigned>(hi * 16 + lo);
    }
    return static_cast<unsigned char>((256 - sum % 256) % 256);
}

std::string istek(std::string_view pairs)
{
    std::string r = "@" + std::string(pairs);
    // Written as two capital hex digits, high nibble first.
    if (auto l = lrc(pairs)) {
        r.push_back(HEX[*l >> 4]);
        r.push_back(HEX[*l & 15]);
    }
    r.push_back(CR);
    return r;
}

DurumCozum durumCoz(std::string_view r)
{
    if (auto e = cevapHatasi(r, DURUM_CEVABI); !e.empty())
        return {std::nullopt, e};
    Durum d;
    // Byte 7 decides the range first. Over or under returns at once with stability and net false,
    // so byte 10 is checked only within range.
    switch (r[7]) {
    case '4': d.yukariAsim = true; return {d, {}};
    case '5': d.asagiAsim = true; return {d, {}};
    case '0': break;
    default: return {std::nullopt, "aralık hatalı"};
    }
    int n = hexDigit(r[10]);
    // Valid digits have n & 3 == 2. '6' means moving and gross; 'A' means stable and net.
    if (n < 0 || (n & 3) != 2)
        return {std::nullopt, "durum hatalı"};
    d.stability = !(n & 4);
    d.net = n & 8;
    return {d, {}};
}

AgirlikCozum agirlikCoz(std::string_view r)
{
    if (auto e = cevapHatasi(r, AGIRLIK_CEVABI); !e.empty())
        return {std::nullopt, e};
    std::int64_t v = 0;
    // Up to 32 bits are built from eight digits. A leading F is read as 32-bit two's complement,
    // so FFFFFFFE becomes -2.
    for (char c : r.substr(7, 8)) {
        int h = hexDigit(c);
        if (h < 0)
            return {std::nullopt, "ağırlık hatalı"};
        v = v * 16 + h;
    }
    if (r[7] == 'F')
        v -= 4294967296LL;
    return {v, {}};
}

Cozum sorguCoz(const Durum& d, std::optional<std::int64_t> sayi)
{
    IndikatorOkuma o;
    o.yukariAsim = d.yukariAsim;
    o.asagiAsim = d.asagiAsim;
    o.stability = d.stability;
    o.net = d.net;
    // An out-of-range reading carries no weight, so a missing count fails only within range. The
    // result never carries a division.
    if (!d.yukariAsim && !d.asagiAsim) {
        if (!sayi)
            return Cozum::fail("ağırlık yok");
        try {
            // a count in the installation division's unit and decimals
            o.agirlik = Agirlik(*sayi);
        } catch (const ZozereException&) {
            return Cozum::fail("ağırlık hatalı");
        }
    }
    return Cozum{o, std::nullopt, {}};
}

}  // namespace zozere::codec::baykon
