// Commands of the Indicator, Indicator Search and the three ticket-format pages.
#include <algorithm>

#include "dalmora/presenter/dalmora_presenter.h"
#include "dalmora/presenter/degisken_presenter.h"
#include "dalmora/presenter/indikatorbilgi_presenter.h"
#include "dalmora/presenter/indikatordegistir_presenter.h"
#include "model/indikator.h"
#include "model/printer.h"
#include "model/translation.h"
#include "model/util.h"
#include "model/zozereexception.h"
#include "presenter/yazdir_presenter.h"

namespace zozere {

namespace {

// True only when there is an index and it lies in 0..boy-1; for example, i = 3 with boy = 3 gives
// false, and so does an empty optional or -1.
bool secildi(std::optional<int> i, std::size_t boy) { return i && *i >= 0 && static_cast<std::size_t>(*i) < boy; }

// Compares only ad and deger. The four-iterator std::equal also returns false when the lengths
// differ.
bool ayniDegiskenler(const std::vector<TextDegisken>& a, const std::vector<TextDegisken>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TextDegisken& x, const TextDegisken& y) {
        return x.ad == y.ad && x.deger == y.deger;
    });
}

// The ticket format's default variables: none.
const std::vector<TextDegisken>& varsayilanDegiskenListesi()
{
    // The list is empty, so the default variables leave the list with no entries.
    static const std::vector<TextDegisken> liste;
    return liste;
}

}  // namespace

// ---------------------------------------------------------------------------
// Pages 8 and 9, Indicator and Indicator Search

void DalmoraPresenter::indikatorDegistir()
{
    // Read from the view before the dialog opens, so the dialog and the refresh after it both
    // start from what is on screen.
    viewDanIndikatorSecenekleriGetir();
    IndikatorDegistirPresenter degistir(this);
    // The page is refilled only when the dialog ends with a result.
    if (degistir.result())
        indikatorSecenekleriGuncelle();
}

void DalmoraPresenter::indikatorDuzenle(std::optional<int> i)
{
    std::shared_ptr<IndikatorSecenekleri> s = IndikatorSecenekleri::getInstance();
    // The selection is checked against the shared indicator list before anything is read from the
    // view.
    if (!secildi(i, s->indikatorler.size())) {
        view_->showError(_("Please select an indicator."));
        return;
    }
    viewDanIndikatorSecenekleriGetir();
    // The dialog gets the indicator's 1-based number and the selected entry.
    IndikatorBilgiPresenter bilgi(this, *i + 1, s->indikatorler[static_cast<std::size_t>(*i)]);
    if (bilgi.result())
        indikatorSecenekleriGuncelle();
}

void DalmoraPresenter::indikatorAranacakAdresEkle()
{
    // The searched list is read once, before the move. Every selected address leaves the
    // not-searched list, but it is added to the searched list only if it was not there already.
    // For example, an address present in both lists is just removed from the not-searched side.
    const std::vector<std::string> aranacak = view_->indikatorAranacakAdresler();
    for (const std::string& adres : view_->indikatorAranmayacakSeciliAdresler()) {
        view_->indikatorAranmayacakAdresCikar(adres);
        if (std::find(aranacak.begin(), aranacak.end(), adres) == aranacak.end())
            view_->indikatorAranacakAdresEkle(adres);
    }
}

void DalmoraPresenter::indikatorAranacakAdresCikar()
{
    // The mirror of the move above: every selected address leaves the searched list and is added
    // to the not-searched list only if that list lacked it.
    const std::vector<std::string> aranmayacak = view_->indikatorAranmayacakAdresler();
    for (const std::string& adres : view_->indikatorAranacakSeciliAdresler()) {
        if (std::find(aranmayacak.begin(), aranmayacak.end(), adres) == aranmayacak.end())
            view_->indikatorAranmayacakAdresEkle(adres);
        view_->indikatorAranacakAdresCikar(adres);
    }
}

// ---------------------------------------------------------------------------
// Page 10, the user variables: every refill keeps the templates typed on pages 11 and 12.

void DalmoraPresenter::degiskenEkle()
{
    // Read from the view before the dialog, so the dialog sees the current variables.
    viewDanFisFormatGetir();
    DegiskenEklePresenter ekle(*this);
    if (ekle.result())
        fisFormatGuncelle();
}

void DalmoraPresenter::degiskenCikar(std::optional<int> i)
{
    std::shared_ptr<FisFormat> f = FisFormat::getInstance();
    if (!secildi(i, f->degiskenler.size())) {
        view_->showError(_("Please select a variable."));
        return;
    }
    viewDanFisFormatGetir();
    // Erases by position in the shared list, the same list whose size was checked above.
    f->degiskenler.erase(f->degiskenler.begin() + *i);
    fisFormatGuncelle();
}

void DalmoraPresenter::degiskenDuzenle(std::optional<int> i)
{
    std::shared_ptr<FisFormat> f = FisFormat::getInstance();
    if (!secildi(i, f->degiskenler.size())) {
        view_->showError(_("Please select a variable."));
        return;
    }
    viewDanFisFormatGetir();
    // The selected entry of the shared list is handed to the dialog; the page is refilled only on
    // a result.
    DegiskenDuzenlePresenter duzenle(*this, f->degiskenler[static_cast<std::size_t>(*i)]);
    if (duzenle.result())
        fisFormatGuncelle();
}

void DalmoraPresenter::varsayilanDegiskenler()
{
    std::shared_ptr<FisFormat> f = viewDanFisFormatGetir();
    const std::vector<TextDegisken>& varsayilan = varsayilanDegiskenListesi();
    // degisti compares with fisFormat, the presenter's own copy; the question is asked only when
    // the list differs from that copy and also from the defaults. For example, an edited list that
    // ends up empty matches the empty defaults and is cleared without asking.
    const bool degisti = !ayniDegiskenler(f->degiskenler, fisFormat.degiskenler);
    const bool varsayilanDegil = !ayniDegiskenler(f->degiskenler, varsayilan);
    if (degisti && varsayilanDegil && !view_->showYesNo(_("Changes will be lost. Do you want to continue?")))
        return;
    f->degiskenler.clear();
    for (const TextDegisken& d : varsayilan)
        f->degiskenler.push_back(d.kopyala());
    fisFormatGuncelle();
}

// ---------------------------------------------------------------------------
// Pages 11 and 12, the templates

void DalmoraPresenter::varsayilanFormat(bool cikis, bool a5)
{
    std::shared_ptr<FisFormat> f = viewDanFisFormatGetir();
    // Without a ticket printer chosen on the Printer page there is no default template to take, so
    // nothing changes.
    std::shared_ptr<Printer> yazici = viewDanYaziciSecenekleriGetir()->fisYazicisi();
    if (!yazici)
        return;
    // An empty type asks the printer for its ordinary template, and "A5" asks for the A5 one.
    const std::string tip = a5 ? "A5" : "";
    const std::string varsayilan =
        cikis ? yazici->getDefaultCikisTartiFisFormati(tip) : yazici->getDefaultGirisTartiFisFormati(tip);
    // A reference into the shared format, so the assignment below changes the template that
    // fisFormatGuncelle then shows.
    std::string& sablon = cikis ? f->cikisTartiFisiFormati : f->girisTartiFisiFormati;
    // Already the default: no question and no refresh.
    if (sablon == varsayilan)
        return;
    const std::string& kayitli = cikis ? fisFormat.cikisTartiFisiFormati : fisFormat.girisTartiFisiFormati;
    // The question comes only when the typed template differs from the one in fisFormat; an
    // unedited template is replaced silently.
    if (sablon != kayitli && !view_->showYesNo(_("Changes will be lost. Do you want to continue?")))
        return;
    sablon = varsayilan;
    fisFormatGuncelle();
}

void DalmoraPresenter::girisFisiVarsayilanFormat() { varsayilanFormat(false, false); }
void DalmoraPresenter::girisFisiVarsayilanFormatA5() { varsayilanFormat(false, true); }
void DalmoraPresenter::cikisFisiVarsayilanFormat() { varsayilanFormat(true, false); }
void DalmoraPresenter::cikisFisiVarsayilanFormatA5() { varsayilanFormat(true, true); }

// A trial ticket of the unsaved header and templates on the ticket printer the
// Printer page selects; nothing is stored and the ticket number stays.
void DalmoraPresenter::denemeFisiYazdir(bool cikis)
{
    std::shared_ptr<Printer> yazici = viewDanYaziciSecenekleriGetir()->fisYazicisi();
    viewDanFisBaslikGetir();
    viewDanFisFormatGetir();
    if (!yazici)
        return;
    // kapat is destroyed when the function returns, after the handler below, so the printer is
    // closed on every path once a printer exists.
    struct Kapat {
        Printer& p;
        ~Kapat() { p.close(); }
    } kapat{*yazici};
    try {
        // Any exception from here on, isReady() included, ends in reportError.
        yazici->isReady();
        const CiftTarti deneme = denemeTartisi();
        std::unique_ptr<PrintJob> is = cikis ? yazici->cikisTartiFisi(deneme, true) : yazici->girisTartiFisi(deneme, true);
        // A null job is reported as an invalid ticket format.
        if (!is)
            throw ZozereException(_("Ticket format is not valid."));
        YazdirPresenter yazdir(this, *is, _(YazdirPresenter::FIS_MESAJ), YazdirPresenter::Kind::Trial);
        // An error from the print dialog is thrown again so that it reaches the same reportError
        // as the other failures.
        if (!yazdir.error().empty())
            throw ZozereException(yazdir.error());
    } catch (const std::exception& e) {
        reportError(*view_, e);
    }
}

void DalmoraPresenter::girisDenemeFisiYazdir() { denemeFisiYazdir(false); }
void DalmoraPresenter::cikisDenemeFisiYazdir() { denemeFisiYazdir(true); }

}  // namespace zozere
