#include "dalmora/view/sayfa13_view.h"

#include "dalmora/wdr/dalmora_wdr.h"

namespace zozere {

BilgiAktarmaSayfasi::BilgiAktarmaSayfasi(wxWindow* parent) : wxPanel(parent)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    dalmora_wdr::SayfaBasligi(this, top, wxs(_("Information Import/Export")));
    struct Dugme {
        int id;
        const char* etiket;
        const char* ad;
    };
    auto kutu = [&](const char* baslik, std::initializer_list<Dugme> dugmeler) {
        auto* s = new wxStaticBoxSizer(wxVERTICAL, this, wxs(tr(baslik)));
        for (const Dugme& d : dugmeler) {
            auto* b = new wxButton(this, d.id, wxs(tr(d.etiket)));
            b->SetName(d.ad);
            s->Add(b, 0, wxGROW | wxALL, 5);
        }
        top->Add(s, 0, wxGROW | wxALL, 5);
    };
    kutu(N_("Import Information"),
         {{dalmora_wdr::ID_IMPORT_DB, N_("&Import Information From Another Database..."), "importDb"},
          {dalmora_wdr::ID_IMPORT_CFG, N_("I&mport Program Options From File..."), "importCfg"},
          {dalmora_wdr::ID_IMPORT_FIS_FORMAT, N_("Import &Ticket Format From File..."), "importFisFormat"}});
    kutu(N_("Export Information"),
         {{dalmora_wdr::ID_EXPORT_DB, N_("&Export Database..."), "exportDb"},
          {dalmora_wdr::ID_EXPORT_CFG, N_("Export &Program Options..."), "exportCfg"},
          {dalmora_wdr::ID_EXPORT_FIS_FORMAT, N_("Export Ticket F&ormat..."), "exportFisFormat"}});
    SetSizer(top);
}

}  // namespace zozere

// The exports' save dialogs, over the main window (DalmoraView's own operations).
#include <wx/filedlg.h>

#include "dalmora/view/dalmora_view.h"
#include "model/translation.h"

namespace zozere {

namespace {

std::string kayitYeri(wxWindow* parent, const char* baslik, const char* tur, const std::string& file,
                      const std::string& ext)
{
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
