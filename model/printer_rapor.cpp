// The ESC/P reports: the summary of a report and the detail of one result,
// one line per weighing. The detail reads its weighings through the result's
// lazy list while the job runs, one row per step.
#include <algorithm>
#include <deque>

#include "cifttarti.h"
#include "fisbaslik.h"
#include "printer.h"
#include "printer_is.h"
#include "translation.h"
#include "util.h"
#include "zozereexception.h"

namespace zozere {
namespace {

// Widths count UTF-8 characters, not bytes, so a two-byte Turkish letter takes one column like any
// other.
std::size_t uzunluk(std::string_view s) { return util::utf8Length(s); }

// Pads on the right to w characters; a longer string is returned whole, never cut, so it widens
// its column.
std::string sola(std::string s, std::size_t w)
{
    std::size_t n = uzunluk(s);
    if (n < w)
        s.append(w - n, ' ');
    return s;
}

// Pads on the left, right-aligning s in w characters; like sola, it leaves a longer string as it
// is.
std::string saga(const std::string& s, std::size_t w)
{
    std::size_t n = uzunluk(s);
    return n < w ? std::string(w - n, ' ') + s : s;
}

// Half the missing blanks on each side; an odd one goes left when the width is odd.
std::string ortala(const std::string& s, std::size_t w)
{
    std::size_t n = uzunluk(s);
    if (n >= w)
        return s;
    std::size_t eksik = w - n;
    // The extra blank goes left only when both the missing count and the width are odd: n 4, w 9
    // gives eksik 5, sol 2 + 1 = 3 and 2 on the right; n 3, w 8 also gives eksik 5, but sol 2 and
    // 3 on the right.
    std::size_t sol = eksik / 2 + (eksik & w & 1);
    return std::string(sol, ' ') + s + std::string(eksik - sol, ' ');
}

std::string ust(const std::string& s) { return Translation::getInstance().upper(s); }

// The unit from util::TAKSIMAT(), or an empty string when it gives nothing or has no unit, so
// headers such as NET(%s) then read NET().
std::string birim()
{
    auto t = util::TAKSIMAT();
    return t && t->birim() ? *t->birim() : std::string();
}

std::string sayi(const std::optional<Agirlik>& a) { return a ? a->stringDegerGetir() : std::string(); }

// UTF-8 split into characters.
std::vector<std::string> karakterler(std::string_view s)
{
    std::vector<std::string> r;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = i + 1;
        // Continuation bytes (10xxxxxx) are joined to the byte before them, so each element is one
        // whole character.
        while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80)
            ++j;
        r.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return r;
}

std::string birlestir(const std::vector<std::string>& k, std::size_t bas, std::size_t son)
{
    std::string r;
    for (std::size_t i = bas; i < std::min(son, k.size()); ++i)
        r += k[i];
    return r;
}

// Word wrap to `w` characters: breaks at blanks and after hyphens, a longer
// word is broken at the width, blanks at the breaks dropped.
std::vector<std::string> sar(const std::string& metin, std::size_t w)
{
    // First pass: split the text into pieces, noting for each whether blanks stood before it. A
    // piece that follows a hyphen break has no blank before it, so the wrapper joins it to the
    // hyphen without a space.
    std::vector<std::string> kelimeler;  // pieces without blanks
    std::vector<bool> boslukOnce;
    {
        std::string cur;
        bool bosluk = false;
        for (const std::string& c : karakterler(metin)) {
            if (c == " " || c == "\t") {
                if (!cur.empty()) {
                    kelimeler.push_back(cur);
                    boslukOnce.push_back(bosluk);
                    cur.clear();
                }
                bosluk = true;
                continue;
            }
            cur += c;
            // A hyphen ends its piece and stays on it, but a piece that is only a hyphen does not
            // break, so in "a - b" the lone hyphen is a word of its own.
            if (c == "-" && cur.size() > 1) {
                kelimeler.push_back(cur);
                boslukOnce.push_back(bosluk);
                cur.clear();
                bosluk = false;
            }
        }
        if (!cur.empty()) {
            kelimeler.push_back(cur);
            boslukOnce.push_back(bosluk);
        }
    }
    // Second pass, traced for "AB-CD EFGHIJ" at w 5: the pieces are AB-, CD and EFGHIJ; the first
    // two join as AB-CD, with no blank after the hyphen; EFGHIJ does not fit and has no room left,
    // so the lines are AB-CD, EFGHI and J.
    std::vector<std::string> satirlar;
    std::string satir;
    for (std::size_t i = 0; i < kelimeler.size(); ++i) {
        std::vector<std::string> k = karakterler(kelimeler[i]);
        // A blank goes back between pieces only inside a line and only where the text had one; a
        // piece that still fits is appended whole.
        std::size_t ara = (!satir.empty() && boslukOnce[i]) ? 1 : 0;
        if (uzunluk(satir) + ara + k.size() <= w) {
            if (ara)
                satir += ' ';
            satir += kelimeler[i];
            continue;
        }
        // bas counts the characters of this piece that are already placed.
        std::size_t bas = 0;
        if (!satir.empty() && k.size() > w) {
            // fill the rest of the line with the start of a long word
            std::size_t yer = w - std::min(w, uzunluk(satir) + ara);
            if (yer > 0) {
                if (ara)
                    satir += ' ';
                satir += birlestir(k, 0, yer);
                bas = yer;
            }
        }
        if (!satir.empty())
            satirlar.push_back(satir);
        satir.clear();
        // The rest of the piece is cut into full lines of w characters; the remainder, at most w,
        // starts the next line.
        while (k.size() - bas > w) {
            satirlar.push_back(birlestir(k, bas, bas + w));
            bas += w;
        }
        satir = birlestir(k, bas, k.size());
    }
    if (!satir.empty())
        satirlar.push_back(satir);
    return satirlar;
}

// The width at which wrapped columns break their values; it equals the 15-character width those
// columns get in kolonlar.
constexpr std::size_t SARMA = 15;

// A value of a wrapped column: its line and, when it needs one, a second line.
std::pair<std::string, std::optional<std::string>> sarilmis(const std::string& v)
{
    if (uzunluk(v) <= SARMA)
        return {v, std::nullopt};
    auto s = sar(v, SARMA);
    // Exactly two word-wrapped lines are used as they are. Three or more fall back to a hard cut
    // at 15 and 30 characters, and anything past 30 characters is not printed.
    if (s.size() == 2)
        return {s[0], s[1]};
    auto k = karakterler(v);
    return {birlestir(k, 0, SARMA), birlestir(k, SARMA, 2 * SARMA)};
}

// Layout of one detail column: the header, the width in characters, whether the header is centred,
// whether values are right-aligned, and whether a value over SARMA characters takes a second line.
struct Kolon {
    std::string baslik;
    std::size_t genislik;
    bool baslikOrtada;
    bool sagaYasli;
    bool sarilir;
};

// The column order here must match the value order of degerler. The waiting list is 54 characters
// plus 4 blanks, 58 in all; the finished list is 61 plus 6 blanks, 67; each code field adds 16.
std::vector<Kolon> kolonlar(bool bekleyen, const std::vector<KodAlan>& kodAlanlar)
{
    std::string u = birim();
    std::vector<Kolon> k;
    if (bekleyen) {
        k.push_back({_("MEM.NR"), 6, true, true, false});
        k.push_back({_("LICENSE P."), 10, true, false, false});
        k.push_back({_("ENTRANCE DATE"), 16, true, false, false});
        k.push_back({format(_("1.W(%s)"), u), 7, true, true, false});
        k.push_back({_("OPERATOR"), 15, false, false, true});
    } else {
        k.push_back({_("TICNR"), 5, true, true, false});
        k.push_back({_("LICENSE P."), 10, true, false, false});
        k.push_back({_("EX. DATE"), 10, true, false, false});
        k.push_back({_("OPERATOR"), 15, false, false, true});
        k.push_back({format(_("2.W(%s)"), u), 7, true, true, false});
        k.push_back({format(_("1.W(%s)"), u), 7, true, true, false});
        k.push_back({format(_("NET(%s)"), u), 7, true, true, false});
    }
    for (const KodAlan& a : kodAlanlar)
        k.push_back({ust(sola(a.str(), 15)), 15, false, false, true});
    return k;
}

std::string operatorAd(const std::optional<TekTarti>& t)
{
    return t && t->kOperator() ? t->kOperator()->str() : std::string();
}

// One cell per column, in kolonlar's order. Missing data gives empty cells, and a weighing with
// fewer codes than kodSay gets blanks for the rest, so a row never runs short of columns.
std::vector<std::string> degerler(const CiftTarti& c, bool bekleyen, std::size_t kodSay)
{
    const auto& t1 = c.tekTarti1();
    const auto& t2 = c.tekTarti2();
    std::vector<std::string> v;
    std::string plaka = c.plaka() ? c.plaka()->str() : std::string();
    if (bekleyen) {
        v.push_back(c.id() ? std::to_string(*c.id()) : std::string());
        v.push_back(plaka);
        v.push_back(t1 && t1->tarihSaat() ? util::tarihSaatStr(*t1->tarihSaat()) : std::string());
        v.push_back(t1 ? sayi(t1->agirlik()) : std::string());
        v.push_back(operatorAd(t1));
    } else {
        v.push_back(c.fisNo() ? std::to_string(*c.fisNo()) : std::string());
        v.push_back(plaka);
        // The finished list shows only the exit date, which fits its 10-character column; the
        // waiting list shows the entry date and time in 16.
        v.push_back(t2 && t2->tarihSaat() ? util::tarihStr(*t2->tarihSaat()) : std::string());
        v.push_back(operatorAd(t2));
        v.push_back(t2 ? sayi(t2->agirlik()) : std::string());
        v.push_back(t1 ? sayi(t1->agirlik()) : std::string());
        v.push_back(sayi(c.net()));
    }
    for (std::size_t i = 0; i < kodSay; ++i)
        v.push_back(c.kodlar() && i < c.kodlar()->size() ? (*c.kodlar())[i].str() : std::string());
    return v;
}

}  // namespace

std::string EpsonBasePrinter::_baslikGetir() const
{
    std::string s;
    for (const Satir& satir : FisBaslik::getInstance()->satirlar())
        s += satir.text() + CRLF;
    // raporKodu lets a printer drop the double-width codes (the HTML printer gives nothing for
    // them) while the dashes stay.
    s += raporKodu(DOUBLE_ON) + std::string(30, '-') + raporKodu(DOUBLE_OFF) + CRLF;
    return s;
}

std::string EpsonBasePrinter::_parametrelerGetir(std::string_view indent, const Rapor& r,
                                                 const RaporSonuc* sonuc) const
{
    RaporParametreleri p = r.parametreler();
    // The result's own parameters follow the report's. With neither, the block is one line break;
    // otherwise a blank line stands before and after it.
    if (sonuc && sonuc->parametreler())
        p.insert(p.end(), sonuc->parametreler()->begin(), sonuc->parametreler()->end());
    if (p.empty())
        return CRLF;
    std::string s = CRLF;
    for (const auto& [etiket, deger] : p)
        s += std::string(indent) + sola(ust(etiket), 25) + " : " + ust(deger) + CRLF;
    return s + CRLF;
}

std::vector<std::string> EpsonBasePrinter::_kolonGetir(const std::string& baslik,
                                                       const std::vector<std::string>& degerler, bool sagaHizala)
{
    std::size_t enUzun = 0;
    for (const auto& d : degerler)
        enUzun = std::max(enUzun, uzunluk(d));
    // The width is the longer of the header and the values. Values are first padded to the longest
    // value, so they line up with each other, and then centred as a block: under "WEIGHING COUNT"
    // (14 characters), "3" beside "120" becomes "  3", and its 11 missing blanks split 5 left and
    // 6 right.
    std::size_t w = std::max(uzunluk(baslik), enUzun);
    std::vector<std::string> satirlar{ortala(baslik, w), std::string(w, '-')};
    for (const auto& d : degerler)
        satirlar.push_back(ortala(sagaHizala ? saga(d, enUzun) : sola(d, enUzun), w));
    return satirlar;
}

std::unique_ptr<PrintJob> EpsonBasePrinter::ozetRapor(const Rapor& r)
{
    // The whole summary is one chunk: the first call builds it, and verildi makes the second call
    // end the job. The lambda keeps a copy of the report and the printer's pointer, so the printer
    // must outlive the job.
    auto kaynak = [this, r, verildi = false]() mutable -> std::optional<std::string> {
        if (verildi)
            return std::nullopt;
        verildi = true;
        std::string s = raporKodu(DOUBLE_OFF) + raporKodu(CONDENSED_OFF) + raporKodu(DRAFT) + raporKodu(CPI10);
        s += _baslikGetir();
        s += sola(_("REPORT NAME"), 25) + " : " + r.ad() + CRLF;
        s += sola(_("REPORT DATE-TIME"), 25) + " : " +
             (r.tarihSaat() ? util::tarihSaatStr(*r.tarihSaat()) : std::string()) + CRLF;
        s += _parametrelerGetir("", r);
        std::string sayEtiket = r.bekleyen() ? _("WAITING VEHICLE COUNT")
                                : r.coklu()  ? _("TOTAL WEIGHING COUNT")
                                             : _("WEIGHING COUNT");
        s += sola(sayEtiket, 25) + " : " + raporKodu(DOUBLE_ON) + std::to_string(r.say()) + raporKodu(DOUBLE_OFF) +
             CRLF;
        if (!r.bekleyen()) {
            std::string netEtiket = r.coklu() ? _("GRAND TOTAL NET WEIGHT") : _("TOTAL NET WEIGHT");
            auto net = r.net();
            s += sola(netEtiket, 25) + " : " + raporKodu(DOUBLE_ON) + (net ? net->str() : std::string()) +
                 raporKodu(DOUBLE_OFF) + CRLF;
        }
        if (r.coklu()) {
            const auto& sonuclar = r.raporSonuclari();
            std::vector<std::vector<std::string>> tablo;
            // Parameter columns follow the first result's parameter count and labels; a result
            // with fewer parameters gets empty cells.
            std::size_t parametreSay =
                !sonuclar.empty() && sonuclar[0].parametreler() ? sonuclar[0].parametreler()->size() : 0;
            for (std::size_t i = 0; i < parametreSay; ++i) {
                std::vector<std::string> d;
                for (const auto& rs : sonuclar)
                    d.push_back(rs.parametreler() && i < rs.parametreler()->size() ? (*rs.parametreler())[i].second
                                                                                 : std::string());
                tablo.push_back(_kolonGetir(ust((*sonuclar[0].parametreler())[i].first), d, false));
            }
            std::vector<std::string> saylar, netler;
            for (const auto& rs : sonuclar) {
                saylar.push_back(std::to_string(rs.say()));
                netler.push_back(sayi(rs.net()));
            }
            tablo.push_back(_kolonGetir(_("WEIGHING COUNT"), saylar));
            tablo.push_back(_kolonGetir(format(_("TOTAL NET WEIGHT (%s)"), birim()), netler));
            s += CRLF;
            // Each column from _kolonGetir has a header and a dash line above its values, which
            // makes two rows more than there are results; columns are joined by one blank.
            for (std::size_t satir = 0; satir < sonuclar.size() + 2; ++satir) {
                for (std::size_t k = 0; k < tablo.size(); ++k) {
                    if (k)
                        s += ' ';
                    s += tablo[k][satir];
                }
                s += CRLF;
            }
        }
        s += raporKodu(FF);
        // The chunk is flagged both first and last, since it is the whole report.
        return raporParcasi(std::move(s), true, true);
    };
    return std::make_unique<EscpIs>(*this, std::move(kaynak));
}

std::unique_ptr<PrintJob> EpsonBasePrinter::detayliRapor(const Rapor& r, const std::vector<KodAlan>& kodAlanlar,
                                                         const std::optional<RaporSonuc>& raporSonuc)
{
    // State shared by every call of the detail source. It holds copies of the report, the result
    // and the code fields, so the caller's objects may go away while the job runs.
    struct Durum {
        Rapor rapor;
        RaporSonuc sonuc;
        std::vector<KodAlan> kodAlanlar;
        std::vector<Kolon> kolonlar;
        std::shared_ptr<LazyCiftTartiList> liste;
        std::size_t say = 0;
        std::size_t sira = 0;
        int asama = 0;  // 0 heading, 1 table top, 2 rows, 3 closing, 4 done
        std::deque<std::string> bekleyen;
    };
    auto d = std::make_shared<Durum>();
    d->rapor = r;
    // An explicit result wins, then the report's own result, then an empty one.
    d->sonuc = raporSonuc ? *raporSonuc : r.raporSonuc().value_or(RaporSonuc());
    d->kodAlanlar = kodAlanlar;

    auto kaynak = [this, d]() -> std::optional<std::string> {
        const Rapor& r = d->rapor;
        // Only the first call finds asama at 0, so only its chunk is flagged first.
        bool ilk = d->asama == 0;
        // Stages keep adding pieces until the queue holds one, and each call hands out exactly one
        // piece, so each row is a step of its own.
        while (d->bekleyen.empty()) {
            switch (d->asama) {
            case 0: {
                d->kolonlar = kolonlar(r.bekleyen(), d->kodAlanlar);
                // The list and its size are taken on the first call, while the job runs, not when
                // the job is made.
                d->liste = d->sonuc.ciftTartilar();
                d->say = d->liste ? d->liste->size() : 0;
                std::string s =
                    raporKodu(DOUBLE_OFF) + raporKodu(CONDENSED_ON) + raporKodu(DRAFT) + raporKodu(CPI12);
                s += _baslikGetir();
                s += sola(_("REPORT NAME"), 25) + " : " + r.ad() + CRLF;
                s += sola(_("REPORT DATE-TIME"), 25) + " : " +
                     (r.tarihSaat() ? util::tarihSaatStr(*r.tarihSaat()) : std::string()) + CRLF;
                s += _parametrelerGetir("", r, &d->sonuc);
                s += sola(r.bekleyen() ? _("WAITING VEHICLE COUNT") : _("WEIGHING COUNT"), 25) + " : " +
                     raporKodu(DOUBLE_ON) + std::to_string(d->sonuc.say()) + raporKodu(DOUBLE_OFF) + CRLF;
                if (!r.bekleyen())
                    s += sola(_("TOTAL NET WEIGHT"), 25) + " : " + raporKodu(DOUBLE_ON) +
                         (d->sonuc.net() ? d->sonuc.net()->str() : std::string()) + raporKodu(DOUBLE_OFF) + CRLF;
                d->bekleyen.push_back(std::move(s));
                // With no weighings, the table header is skipped and the closing follows the
                // heading.
                d->asama = d->say > 0 ? 1 : 3;
                break;
            }
            case 1: {
                std::string baslik, cizgi;
                for (std::size_t k = 0; k < d->kolonlar.size(); ++k) {
                    const Kolon& c = d->kolonlar[k];
                    if (k) {
                        baslik += ' ';
                        cizgi += ' ';
                    }
                    baslik += c.baslikOrtada ? ortala(c.baslik, c.genislik) : sola(c.baslik, c.genislik);
                    cizgi += std::string(c.genislik, '-');
                }
                // The blank line, the header and the dashes are three pieces, so they take three
                // steps.
                d->bekleyen.push_back(CRLF);
                d->bekleyen.push_back(baslik + CRLF);
                d->bekleyen.push_back(cizgi + CRLF);
                d->asama = 2;
                break;
            }
            case 2: {
                // Past the last weighing, the stage moves on and the loop runs the closing in the
                // same call.
                if (d->sira >= d->say) {
                    d->asama = 3;
                    break;
                }
                // Each row reads one weighing from the lazy list by its position.
                CiftTarti c = d->liste->at(d->sira++);
                auto v = degerler(c, r.bekleyen(), d->kodAlanlar.size());
                std::string satir, devam;
                bool devamVar = false;
                for (std::size_t k = 0; k < d->kolonlar.size(); ++k) {
                    const Kolon& col = d->kolonlar[k];
                    if (k) {
                        satir += ' ';
                        devam += ' ';
                    }
                    std::string deger = v[k];
                    std::string ikinci;
                    // A wrapped column puts its first line in the row and its second in the
                    // continuation line, which stays blank under every other column.
                    if (col.sarilir) {
                        auto [bir, iki] = sarilmis(deger);
                        deger = bir;
                        if (iki) {
                            ikinci = *iki;
                            devamVar = true;
                        }
                    }
                    satir += col.sagaYasli ? saga(deger, col.genislik) : sola(deger, col.genislik);
                    devam += sola(ikinci, col.genislik);
                }
                d->bekleyen.push_back(satir + CRLF);
                // The continuation line is queued only when some column actually wrapped.
                if (devamVar)
                    d->bekleyen.push_back(devam + CRLF);
                break;
            }
            case 3:
                // The closing restores normal pitch and letter quality and feeds the page; asama 4
                // then ends the job on the next call.
                d->bekleyen.push_back(raporKodu(CONDENSED_OFF) + raporKodu(NLQ) + raporKodu(CPI10) + raporKodu(FF));
                d->asama = 4;
                break;
            default:
                return std::nullopt;
            }
        }
        std::string parca = std::move(d->bekleyen.front());
        d->bekleyen.pop_front();
        // The closing is the only piece stage 3 queues, so it is the one flagged last; on the call
        // after it, the default case ends the job.
        bool son = d->asama == 4 && d->bekleyen.empty();
        return raporParcasi(std::move(parca), ilk, son);
    };
    return std::make_unique<EscpIs>(*this, std::move(kaynak));
}

}  // namespace zozere
