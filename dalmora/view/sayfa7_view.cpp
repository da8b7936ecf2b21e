#include "dalmora/view/sayfa7_view.h"

#include "dalmora/presenter/dalmora_presenter.h"
#include "dalmora/wdr/dalmora_wdr.h"

namespace zozere {

namespace {

std::string secim(const wxChoice* c) { return c->GetSelection() == wxNOT_FOUND ? std::string() : utf8(c->GetStringSelection()); }

void sec(wxChoice* c, const std::string& metin)
{
    const int i = c->FindString(wxs(metin), true);
    if (i != wxNOT_FOUND)
        c->SetSelection(i);
}

void doldur(wxChoice* c, const std::vector<std::string>& metinler)
{
    const std::string eski = secim(c);
    c->Clear();
    for (const std::string& m : metinler)
        c->Append(wxs(m));
    sec(c, eski);
}

wxChoice* liste(wxWindow* parent, int id, const char* ad, long style = 0, wxSize size = wxDefaultSize)
{
    auto* c = new wxChoice(parent, id, wxDefaultPosition, size, wxArrayString(), style);
    c->SetName(ad);
    return c;
}

}  // namespace

YaziciSayfasi::YaziciSayfasi(wxWindow* parent) : wxPanel(parent)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    dalmora_wdr::SayfaBasligi(this, top, wxs(_("Printer")));
    auto* genel = new wxStaticBoxSizer(wxVERTICAL, this, wxs(_("General")));
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    fis_ = liste(this, dalmora_wdr::ID_FIS_YAZICISI, "fisYazicisi");
    rapor_ = liste(this, dalmora_wdr::ID_RAPOR_YAZICISI, "raporYazicisi");
    for (wxChoice* c : {fis_, rapor_})
        for (const char* etiket : {YAZICI_KULLANILMIYOR, YAZICI_SISTEM_ESCP, YAZICI_HTML})
            c->Append(wxs(etiket));
    grid->Add(new wxStaticText(this, wxID_ANY, wxs(_("Ticket Printer:"))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(fis_, 0, wxGROW | wxALL, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, wxs(_("Report Printer:"))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(rapor_, 0, wxGROW | wxALL, 5);
    genel->Add(grid, 0, wxGROW | wxALL, 0);
    top->Add(genel, 0, wxGROW | wxALL, 5);

    auto* diger = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    auto* grid2 = new wxFlexGridSizer(2, 0, 0);
    auto* portEtiket = new wxStaticText(this, wxID_ANY, wxs(_("Port:")));
    port_ = liste(this, dalmora_wdr::ID_EPSON_PORT, "epsonPort", 0, wxSize(100, -1));
    grid2->Add(portEtiket, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid2->Add(port_, 0, wxALL, 5);
    portEtiket->Hide();
    port_->Hide();
    kagit_ = liste(this, dalmora_wdr::ID_EPSON_KAGIT_BOYU, "epsonKagitBoyu", wxCB_SORT, wxSize(100, -1));
    grid2->Add(new wxStaticText(this, wxID_ANY, wxs(_("Paper Length (inch):"))), 0, wxALIGN_CENTER_VERTICAL | wxALL,
               5);
    grid2->Add(kagit_, 0, wxALL, 5);
    diger->Add(grid2, 0, wxGROW | wxALL, 0);
    top->Add(diger, 0, wxGROW | wxALL, 5);
    SetSizer(top);
}

std::string YaziciSayfasi::fisYazicisi() const { return secim(fis_); }
void YaziciSayfasi::setFisYazicisi(const std::string& e) { sec(fis_, e); }
std::string YaziciSayfasi::raporYazicisi() const { return secim(rapor_); }
void YaziciSayfasi::setRaporYazicisi(const std::string& e) { sec(rapor_, e); }
std::string YaziciSayfasi::epsonPort() const { return secim(port_); }
void YaziciSayfasi::setEpsonPort(const std::string& p) { sec(port_, p); }
void YaziciSayfasi::setEpsonPortlar(const std::vector<std::string>& p) { doldur(port_, p); }
std::string YaziciSayfasi::epsonKagitBoyu() const { return secim(kagit_); }
void YaziciSayfasi::setEpsonKagitBoyu(const std::string& b) { sec(kagit_, b); }
void YaziciSayfasi::setEpsonKagitBoylari(const std::vector<std::string>& b) { doldur(kagit_, b); }

}  // namespace zozere
