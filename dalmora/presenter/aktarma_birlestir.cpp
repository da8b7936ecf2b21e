#include "dalmora/presenter/aktarma_birlestir.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

#include "presenter/arkaplan.h"

namespace zozere::aktarma {

namespace {

constexpr std::size_t ADIM = 4096;  // rows between two looks at the stop request

// Keeps the items of `gelen` whose key is neither in `var` nor earlier in
// `gelen`, in order. The keys are views into both lists, which stay in place
// until the kept items are moved out at the end.
template <class T, class Anahtar>
std::vector<T> yeniler(const std::vector<T>* var, std::vector<T>& gelen, Anahtar anahtar, const std::stop_token& st)
{
    std::unordered_set<std::string_view> gorulen;
    gorulen.reserve((var ? var->size() : 0) + gelen.size());
    if (var)
        for (const T& t : *var)
            gorulen.insert(anahtar(t));
    std::vector<char> tut(gelen.size(), 0);
    std::size_t kalan = 0;
    for (std::size_t i = 0; i < gelen.size(); ++i) {
        if (i % ADIM == 0)
            gui::devamEt(st);
        if (gorulen.insert(anahtar(gelen[i])).second) {
            tut[i] = 1;
            ++kalan;
        }
    }
    gorulen.clear();
    std::vector<T> out;
    out.reserve(kalan);
    for (std::size_t i = 0; i < gelen.size(); ++i)
        if (tut[i])
            out.push_back(std::move(gelen[i]));
    return out;
}

std::string_view plakaAdi(const Plaka& p) { return p.ad(); }

std::string_view kodAdi(const Kod& k)
{
    static const std::string bos;
    return k.ad() ? std::string_view(*k.ad()) : std::string_view(bos);
}

}  // namespace

Eklenecekler eklenecekler(const std::optional<std::vector<Plaka>>& bekleyenPlakalar,
                          const std::optional<std::vector<std::vector<Kod>>>& bekleyenKodlar,
                          std::optional<std::vector<Plaka>> gelenPlakalar,
                          std::optional<std::vector<std::vector<Kod>>> gelenKodlar, const std::stop_token& st)
{
    Eklenecekler e;
    if (gelenPlakalar && !gelenPlakalar->empty())
        e.plakalar = yeniler(bekleyenPlakalar ? &*bekleyenPlakalar : nullptr, *gelenPlakalar, plakaAdi, st);
    if (gelenKodlar && !gelenKodlar->empty()) {
        std::vector<std::vector<Kod>> kodlar;
        kodlar.reserve(gelenKodlar->size());
        for (std::size_t i = 0; i < gelenKodlar->size(); ++i) {
            const std::vector<Kod>* var =
                bekleyenKodlar && i < bekleyenKodlar->size() ? &(*bekleyenKodlar)[i] : nullptr;
            kodlar.push_back(yeniler(var, (*gelenKodlar)[i], kodAdi, st));
        }
        e.kodlar = std::move(kodlar);
    }
    gui::devamEt(st);
    return e;
}

}  // namespace zozere::aktarma
