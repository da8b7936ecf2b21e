/*
 * Builds the import and export page from its layout function, and gives the main view its three
 * save-path prompts. All three prompts go through one helper that differs only in its title and
 * file-type text.
 */
#include "dalmora/view/sayfa13_view.h"

#include "dalmora/wdr/sayfa_wdr.h"

namespace zozere {

BilgiAktarmaSayfasi::BilgiAktarmaSayfasi(wxWindow* parent) : wxPanel(parent)
{
    dalmora_wdr::BilgiAktarmaFunc(this, false, true);
}

}  // namespace zozere

// The exports' save dialogs, over the main window (DalmoraView's own operations).
#include <wx/filedlg.h>

#include "dalmora/view/dalmora_view.h"
#include "model/translation.h"

namespace zozere {

namespace {

// Shows a modal save dialog over `parent` and returns the chosen path as UTF-8, or an empty string
// when the user cancels. Because of wxFD_OVERWRITE_PROMPT, choosing an existing file asks the user
// before it is accepted.
std::string kayitYeri(wxWindow* parent, const char* baslik, const char* tur, const std::string& file,
                      const std::string& ext)
{
    // The filter is made of description and pattern pairs joined by "|". Without translation, type
    // "Database files" and ext ".db" give "Database files (*.db)|*.db|All files (*.*)|*.*".
    const std::string filtre = tr(tur) + format(" (*%s)|*%s", ext, ext) + "|" + _("All files") + " (*.*)|*.*";
    wxFileDialog d(parent, wxs(tr(baslik)), wxEmptyString, wxs(file), wxs(filtre),
                   wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return d.ShowModal() == wxID_OK ? utf8(d.GetPath()) : std::string();
}

}  // namespace

std::string DalmoraView::exportDbYolGetir(const std::string& file, const std::string& ext)
{
    return kayitYeri(this, N_("Export Database"), N_("Database files"), file, ext);
}

std::string DalmoraView::exportCfgYolGetir(const std::string& file, const std::string& ext)
{
    return kayitYeri(this, N_("Export Program Options"), N_("Program options files"), file, ext);
}

std::string DalmoraView::exportFisFormatYolGetir(const std::string& file, const std::string& ext)
{
    return kayitYeri(this, N_("Export Ticket Format"), N_("Ticket format files"), file, ext);
}

}  // namespace zozere
