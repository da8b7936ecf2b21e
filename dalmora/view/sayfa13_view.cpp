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
