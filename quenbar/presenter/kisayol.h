// Mnemonic letters of the Quick page's code-field buttons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zozere::quenbar {

// Upper-cased characters already taken as mnemonics.
using KisayolListesi = std::vector<char32_t>;

// Plain (not language-specific) upper-casing of one character.
char32_t buyukHarf(char32_t c);

// Reserves the character after the first "&" of `metin` (a menu title).
void kisayolAyir(std::string_view metin, KisayolListesi& ayrilanlar);

// The label with "&" before its first character whose upper-case form is not
// reserved yet (that form is then reserved); unchanged when every character is
// taken. An "&" of the label itself is doubled and never chosen, so it shows as
// a letter.
std::string kisayolKarakteriBul(std::string_view etiket, KisayolListesi& ayrilanlar);

}  // namespace zozere::quenbar
