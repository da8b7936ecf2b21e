/*
 * Builds the About dialog. A link to the web site is created first, zozere_wdr::AboutFunc then
 * builds the dialog's contents, and the texts, logo and escape id are filled in by id afterwards.
 * The second constructor feeds the first from a HakkindaBilgi and then binds the interactor.
 */
#include "view/hakkinda_view.h"

#include "view/myhyperlinkctrl.h"
#include "view/mystaticbitmap.h"
#include "view/wdr/zozere_wdr.h"

namespace zozere {

namespace {

void setText(wxWindow* dialog, int id, const std::string& text)
{
    // An id that is missing or is not a static text is skipped. SetLabelText shows '&' in data
    // such as a company name literally instead of as a mnemonic.
    if (auto* label = dynamic_cast<wxStaticText*>(dialog->FindWindow(id)))
        label->SetLabelText(wxs(text));
}

std::string webAddress(const std::string& site)
{
    if (site.rfind("http://", 0) == 0 || site.rfind("https://", 0) == 0)
        return site;
    return "http://" + site;
}

}  // namespace

// The program title and version passed in are not shown: the label is fixed.
HakkindaView::HakkindaView(wxWindow* parent, const std::string&, const std::string&, const std::string& firmaIsmi,
                           const std::string& adres, const std::string& tel, const std::string& faks,
                           const std::string& email, const std::string& webSitesi)
    : DialogView(parent, TITLE, 550, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // Clearing wxHL_CONTEXTMENU leaves the link without its right-click menu.
    new MyHyperLinkCtrl(this, wxID_ANY, wxs(webSitesi), wxDefaultPosition, wxDefaultSize,
                        wxHL_DEFAULT_STYLE & ~wxHL_CONTEXTMENU, wxs(webAddress(webSitesi)), zozere_wdr::WEB_LINK);
    zozere_wdr::AboutFunc(this, false, true);
    if (auto* logo = dynamic_cast<MyStaticBitmap*>(FindWindow(zozere_wdr::ID_ABOUT_LOGO)))
        logo->SetBitmap(image::bitmap("logo_buyuk"));
    // Two fixed lines, a blank line, then the company name.
    setText(this, zozere_wdr::ID_PROG,
            std::string(PROGRAM_LINE) + "\n" + VERSION_LINE + "\n\n" + firmaIsmi);
    setText(this, zozere_wdr::ID_ADRES, adres);
    setText(this, zozere_wdr::ID_TEL, tel);
    setText(this, zozere_wdr::ID_FAKS, faks);
    setText(this, zozere_wdr::ID_EMAIL, email);
    // Escape acts as the Close button.
    SetEscapeId(wxID_CLOSE);
    Layout();
}

HakkindaView::HakkindaView(HakkindaPresenter& presenter, wxWindow* parent, const HakkindaBilgi& b)
    : HakkindaView(parent, b.programIsmi, b.surum, b.firmaIsmi, b.adres, b.tel, b.faks, b.email, b.webSitesi)
{
    interactor_.install(presenter, *this);
}

void HakkindaView::start()
{
    // The focus starts on Close, so Return closes the dialog.
    if (wxWindow* close = FindWindow(wxID_CLOSE))
        close->SetFocus();
    DialogView::start();
}

}  // namespace zozere
