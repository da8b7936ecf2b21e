// The checks every record read from another database passes before it is
// taken: each record's own validation and the limits of the page it lands on.
// A failing check raises a ZozereException whose text says what is wrong.
#pragma once

#include <optional>
#include <string>

#include "model/databasebilgi.h"
#include "model/fisbaslik.h"
#include "model/kod.h"
#include "model/koperator.h"
#include "model/plaka.h"
#include "model/sabitdara.h"
#include "model/tartikacirma.h"

namespace zozere::denetim {

// The limits of the Ticket Number and Unsaved Weighings pages.
inline constexpr int MIN_FIS_NO = 1;
inline constexpr int MAX_FIS_NO = 99999;
inline constexpr long long MIN_BELIRLEYICI = 1;
inline constexpr long long MAX_BELIRLEYICI = 999999;

void plaka(const Plaka& p);
void kOperator(const KOperator& o);
void kod(const Kod& k);
// A stored digest: the hexadecimal text of the password digest.
void yoneticiSifresi(const std::optional<std::string>& ozet);
void siradakiFisNo(const std::optional<std::int64_t>& no);
void fisBaslik(const FisBaslik& b);
void sabitDara(const SabitDara& s);
void tartiKacirmaKontrol(const TartiKacirmaKontrol& k);
void tartiKacirma(const TartiKacirma& t);

// The refusal shown for the database at `yol`: its name and what is wrong.
std::string reddi(const std::string& yol, const std::string& neden);

}  // namespace zozere::denetim
