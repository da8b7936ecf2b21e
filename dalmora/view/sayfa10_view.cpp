#include "dalmora/view/sayfa10_view.h"

#include "dalmora/view/mylistctrl.h"
#include "dalmora/wdr/dalmora_wdr.h"
#include "view/util.h"

namespace zozere {

FisFormatiSayfasi::FisFormatiSayfasi(wxWindow* parent) : wxPanel(parent)
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    top->AddGrowableRow(3);
    dalmora_wdr::SayfaBasligi(this, top, wxs(_("Ticket Format")));
    top->Add(new wxStaticText(this, wxID_ANY, wxs(_("User defined variables:"))), 0, wxALL, 5);
    liste_ = new MyListCtrl(this, dalmora_wdr::ID_DEGISKEN_LIST, wxDefaultPosition, wxSize(160, 100),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxSUNKEN_BORDER);
    liste_->SetName("degiskenler");
    liste_->InsertColumn(0, wxs(_("Variable Name")), wxLIST_FORMAT_LEFT, 150);
    liste_->InsertColumn(1, wxs(_("Value")));
    top->Add(liste_, 0, wxGROW | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, std::pair<const char*, const char*>> dugmeler[] = {
        {dalmora_wdr::ID_DEGISKEN_EKLE, {N_("&Add..."), "degiskenEkle"}},
        {dalmora_wdr::ID_DEGISKEN_CIKAR, {N_("&Remove"), "degiskenCikar"}},
        {dalmora_wdr::ID_DEGISKEN_DUZENLE, {N_("&Edit..."), "degiskenDuzenle"}},
        {dalmora_wdr::ID_VARSAYILAN_DEGISKENLER, {N_("&Default Variables"), "varsayilanDegiskenler"}}};
    for (const auto& [id, d] : dugmeler) {
        auto* b = new wxButton(this, id, wxs(tr(d.first)));
        b->SetName(d.second);
        row->Add(b, 0, wxALL, 5);
    }
    top->Add(row, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(top);
}

void FisFormatiSayfasi::degiskenEkle(const std::string& ad, const std::string& deger) { liste_->satirEkle({ad, deger}); }
void FisFormatiSayfasi::tumDegiskenleriSil() { liste_->DeleteAllItems(); }
void FisFormatiSayfasi::degiskenCikar(int i)
{
    if (i >= 0 && i < liste_->GetItemCount())
        liste_->DeleteItem(i);
}
std::optional<int> FisFormatiSayfasi::seciliDegisken() const { return liste_->ilkSecili(); }

FisSablonuSayfasi::FisSablonuSayfasi(wxWindow* parent, bool cikis) : wxPanel(parent), cikis_(cikis)
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    top->AddGrowableRow(2);
    dalmora_wdr::SayfaBasligi(this, top,
                              wxs(cikis ? _("2. Weighing Ticket Format") : _("1. Weighing Ticket Format")));
    metin_ = new wxTextCtrl(this, dalmora_wdr::ID_SABLON, wxEmptyString, wxDefaultPosition, wxSize(100, 100),
                            wxTE_MULTILINE | wxHSCROLL);
    metin_->SetName(cikis ? "cikisTartiFisiFormati" : "girisTartiFisiFormati");
    metin_->SetFont(view::getMonoFont());
    top->Add(metin_, 0, wxGROW | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const std::string onek = cikis ? "cikis" : "giris";
    auto* deneme = new wxButton(this, dalmora_wdr::ID_DENEME_FISI, wxs(_("&Print Trial Ticket")));
    deneme->SetName(onek + "DenemeFisiYazdir");
    auto* varsayilan = new wxButton(this, dalmora_wdr::ID_VARSAYILAN_FORMAT, wxs(_("&Default Format")));
    varsayilan->SetName(onek + "FisiVarsayilanFormat");
    auto* a5 = new wxButton(this, dalmora_wdr::ID_VARSAYILAN_FORMAT_A5, wxs(_("&Default Format") + std::string(" A5")));
    a5->SetName(onek + "FisiVarsayilanFormatA5");
    for (wxButton* b : {deneme, varsayilan, a5})
        row->Add(b, 0, wxALL, 5);
    top->Add(row, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(top);
}

std::string FisSablonuSayfasi::metin() const { return utf8(metin_->GetValue()); }
void FisSablonuSayfasi::setMetin(const std::string& s) { metin_->ChangeValue(wxs(s)); }

}  // namespace zozere
