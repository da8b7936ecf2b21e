// The sample installation of the report program's tests and the sums the
// tests make of it themselves.
#pragma once

#include <functional>
#include <string>

#include "kurulum.h"

namespace zozere::test::quenbar {

// Plates, codes and operators whose plain order differs from their collation,
// ended weighings over two years, two waiting ones and a cancelled one.
KurulumVerisi ornekVeri();

// n ended weighings of one plate, in id order: row i of a report of all shows
// memory number i + 1. With `firmalar` > 0 weighing i has the Firma code
// "F<i % firmalar>"; otherwise it has no codes.
KurulumVerisi cokTarti(int n, int firmalar = 0);

// Count and net total of the ended weighings of `v` that pass `f`, summed here.
struct Toplam {
    long long say = 0;
    long long net = 0;
};
Toplam topla(const KurulumVerisi& v, const std::function<bool(const TartiVerisi&)>& f);
// The second weighing's date-time is at or after `bas` ("YYYY-MM-DD ...").
bool sonra(const TartiVerisi& t, const std::string& bas);

// The detail grid's CSV for the ended weighings of one plate since `bas`, as the
// user should find it on the clipboard (ids follow the order of `v.tartilar`).
std::string beklenenDetayCsv(const KurulumVerisi& v, const std::string& plaka, const std::string& bas);

}  // namespace zozere::test::quenbar
