/*
 * Builds the three import dialogs from one template, ImportView. Everything that differs between
 * them comes from an ImportTanimi: the title, layout function, picture, browse title, filter text
 * and file pattern. Check box n is found by the id ID_KUTU + n, and the path field by ID_DOSYA.
 * installAktarmaViews registers a ViewFactory maker for each presenter type.
 */
#include "dalmora/view/aktarma_view.h"

#include <wx/filedlg.h>

#include "dalmora/interactor/aktarma_interactor.h"
#include "dalmora/wdr/aktarma_wdr.h"
#include "model/translation.h"
#include "presenter/viewfactory.h"
#include "view/image/image.h"
#include "view/mystaticbitmap.h"

namespace zozere {

namespace {

// Resizable dialogs with a fixed starting width.
constexpr long STIL = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER;
constexpr int GENISLIK = 500;

// N_ only marks the texts for translation; tr() translates them when a dialog is built.
const ImportTanimi CFG{N_("Import Program Options"), aktarma_wdr::ImportOtherFunc, "secenekler_import",
                       N_("Choose a program options file"), N_("Program options files"), "ini"};
const ImportTanimi DB{N_("Import Information From Another Database"), aktarma_wdr::ImportDatabaseFunc,
                      "veritabani_import", N_("Choose a database file"), N_("Database files"), "dat"};
const ImportTanimi FIS{N_("Import Ticket Format"), aktarma_wdr::ImportFisFormatFunc, "fisFormat_48x48",
                       N_("Choose a ticket format file"), N_("Ticket format files"), "dat"};

template <class V, class P>
void kur()
{
    // Each maker builds the concrete view under the presenter's parent window. It installs the
    // interactor on the pair before handing the view back as V::Arayuz.
    ViewFactory<typename V::Arayuz, P&>::install([](P& p) -> typename V::Arayuz* {
        auto* v = new V(p.parentWindow());
        ImportInteractor<P, V>().install(p, *v);
        return v;
    });
}

}  // namespace

template <class I>
ImportView<I>::ImportView(wxWindow* parent, const ImportTanimi& tanim)
    : view::DialogView<I>(parent, tr(tanim.baslik), GENISLIK, STIL), tanim_(tanim)
{
    // The layout function builds the controls inside this dialog; the picture is set only if the
    // layout has one.
    tanim.yerlesim(this, false, true);
    if (auto* resim = dynamic_cast<MyStaticBitmap*>(this->FindWindow(aktarma_wdr::ID_RESIM)))
        resim->SetBitmap(image::bitmap(tanim.resim));
    this->Layout();
}

template <class I>
std::string ImportView<I>::dosya() const
{
    // If the control is absent or of another type, the path is empty.
    auto* t = dynamic_cast<wxTextCtrl*>(this->FindWindow(aktarma_wdr::ID_DOSYA));
    return t ? utf8(t->GetValue()) : std::string();
}

template <class I>
void ImportView<I>::dosyaOdakla()
{
    if (wxWindow* t = this->FindWindow(aktarma_wdr::ID_DOSYA))
        t->SetFocus();
}

template <class I>
void ImportView<I>::kutuOdakla(int n)
{
    // Box n has the id ID_KUTU + n, so the indexes in the derived classes follow the layout's id
    // order.
    if (wxWindow* c = this->FindWindow(aktarma_wdr::ID_KUTU + n))
        c->SetFocus();
}

template <class I>
bool ImportView<I>::kutu(int n) const
{
    auto* c = dynamic_cast<wxCheckBox*>(this->FindWindow(aktarma_wdr::ID_KUTU + n));
    return c && c->GetValue();
}

template <class I>
void ImportView<I>::gozat()
{
    const std::string desen = tanim_.desen;
    // For example, with desen "dat" this gives the translated type text, then " (*dat)|*dat|",
    // then the translated "All files", then " (*.*)|*.*".
    const std::string filtre = tr(tanim_.dosyaTuru) + " (*" + desen + ")|*" + desen + "|" + _("All files") +
                               " (*.*)|*.*";
    wxFileDialog d(this, wxs(tr(tanim_.gozatBaslik)), wxEmptyString, wxEmptyString, wxs(filtre),
                   wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (d.ShowModal() != wxID_OK)
        return;
    // ChangeValue sets the text without sending a text-change event.
    if (auto* t = dynamic_cast<wxTextCtrl*>(this->FindWindow(aktarma_wdr::ID_DOSYA)))
        t->ChangeValue(d.GetPath());
}

// Explicit instantiations, because the template's members are defined only in this file.
template class ImportView<ICfgImportView>;
template class ImportView<IDbImportView>;
template class ImportView<IFisFormatImportView>;

CfgImportView::CfgImportView(wxWindow* parent) : ImportView(parent, CFG) {}
DbImportView::DbImportView(wxWindow* parent) : ImportView(parent, DB) {}
FisFormatImportView::FisFormatImportView(wxWindow* parent) : ImportView(parent, FIS) {}

void installAktarmaViews()
{
    kur<CfgImportView, CfgImportPresenter>();
    kur<DbImportView, DbImportPresenter>();
    kur<FisFormatImportView, FisFormatImportPresenter>();
}

}  // namespace zozere
