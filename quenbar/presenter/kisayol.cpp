/*
 * Picks mnemonic characters for button labels by walking their UTF-8 text one code point at a
 * time. karakterler splits a text into code points with their byte spans, so a marked character is
 * never cut out of a multi-byte sequence. kisayolAyir and kisayolKarakteriBul share the caller's
 * KisayolListesi and add to it, so the order of calls decides who gets a contested letter:
 * whatever was reserved earlier is skipped by every later label.
 */
#include "quenbar/presenter/kisayol.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace zozere::quenbar {

namespace {

struct Karakter {
    char32_t kod;
    std::size_t bas, uzunluk;
};

// The code points of a UTF-8 text with their byte spans; a bad byte stands alone.
std::vector<Karakter> karakterler(std::string_view s)
{
    std::vector<Karakter> out;
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const auto n = static_cast<int32_t>(s.size());
    int32_t i = 0;
    while (i < n) {
        const int32_t bas = i;
        UChar32 c = 0;
        // U8_NEXT moves i past one sequence and sets c negative when the bytes at bas are
        // ill-formed; i still moves forward, so the loop always ends.
        U8_NEXT(p, i, n, c);
        // For an ill-formed sequence the raw first byte stands as the code, and its span still
        // lets the output copy the original bytes exactly.
        out.push_back({c < 0 ? static_cast<char32_t>(p[bas]) : static_cast<char32_t>(c),
                       static_cast<std::size_t>(bas), static_cast<std::size_t>(i - bas)});
    }
    return out;
}

bool ayrilmis(const KisayolListesi& l, char32_t c) { return std::find(l.begin(), l.end(), c) != l.end(); }

}  // namespace

char32_t buyukHarf(char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); }

void kisayolAyir(std::string_view metin, KisayolListesi& ayrilanlar)
{
    const std::size_t amp = metin.find('&');
    // No "&", or "&" as the last byte: nothing is reserved. For "&File" the character after it,
    // 'F', is reserved.
    if (amp == std::string_view::npos || amp + 1 >= metin.size())
        return;
    // kars holds at least one entry here, since at least one byte follows the "&", so front() is
    // valid.
    const auto kars = karakterler(metin.substr(amp + 1));
    const char32_t c = buyukHarf(kars.front().kod);
    if (!ayrilmis(ayrilanlar, c))
        ayrilanlar.push_back(c);
}

std::string kisayolKarakteriBul(std::string_view etiket, KisayolListesi& ayrilanlar)
{
    const auto kars = karakterler(etiket);
    // kars.size() means no character was chosen; the second loop then never inserts a mnemonic
    // "&".
    std::size_t secilen = kars.size();
    for (std::size_t i = 0; i < kars.size(); ++i) {
        if (kars[i].kod == U'&')
            continue;
        const char32_t c = buyukHarf(kars[i].kod);
        // First unreserved upper-case form wins: with 'S' reserved, "Sum" skips 'S', takes 'u',
        // reserves 'U' and yields "S&um".
        if (!ayrilmis(ayrilanlar, c)) {
            ayrilanlar.push_back(c);
            secilen = i;
            break;
        }
    }
    std::string out;
    out.reserve(etiket.size() + 4);
    for (std::size_t i = 0; i < kars.size(); ++i) {
        if (i == secilen)
            out += '&';
        out.append(etiket.substr(kars[i].bas, kars[i].uzunluk));
        // A literal "&" is written twice so the toolkit shows it as a character instead of
        // treating it as a mnemonic marker.
        if (kars[i].kod == U'&')
            out += '&';
    }
    return out;
}

}  // namespace zozere::quenbar
