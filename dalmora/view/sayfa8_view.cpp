#include "dalmora/view/sayfa8_view.h"

#include <wx/listbox.h>

#include "dalmora/view/mylistctrl.h"
#include "dalmora/wdr/dalmora_wdr.h"
#include "view/staticwraptext.h"

namespace zozere {

IndikatorSayfasi::IndikatorSayfasi(wxWindow* parent) : wxPanel(parent)
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    top->AddGrowableRow(3);
    dalmora_wdr::SayfaBasligi(this, top, wxs(_("Indicator")));
    top->Add(new StaticWrapText(this, wxID_ANY, wxs(_("Indicators that are being used with the program:"))), 0,
             wxGROW | wxALL, 5);
    liste_ = new MyListCtrl(this, dalmora_wdr::ID_INDIKATOR_LIST, wxDefaultPosition, wxSize(50, 120),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxSUNKEN_BORDER);
    liste_->SetName("indikatorler");
    liste_->SetMinSize(wxSize(50, 120));
    liste_->InsertColumn(0, wxs("#"), wxLIST_FORMAT_LEFT, 50);
    liste_->InsertColumn(1, wxs(_("Indicator")), wxLIST_FORMAT_LEFT, 200);
    liste_->InsertColumn(2, wxs(_("Nickname")));
    top->Add(liste_, 0, wxGROW | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* degistir = new wxButton(this, dalmora_wdr::ID_INDIKATOR_DEGISTIR, wxs(_("&Change...")));
    degistir->SetName("indikatorDegistir");
    auto* duzenle = new wxButton(this, dalmora_wdr::ID_INDIKATOR_DUZENLE, wxs(_("&Edit...")));
    duzenle->SetName("indikatorDuzenle");
    row->Add(degistir, 0, wxALL, 5);
    row->Add(duzenle, 0, wxALL, 5);
    top->Add(row, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(top);
}

void IndikatorSayfasi::indikatorEkle(const std::string& i, const std::string& ad, const std::string& takmaIsim)
{
    liste_->satirEkle({i, ad, takmaIsim});
}

void IndikatorSayfasi::tumIndikatorleriSil() { liste_->DeleteAllItems(); }

std::optional<int> IndikatorSayfasi::seciliIndikator() const { return liste_->ilkSecili(); }

IndikatorAramaSayfasi::IndikatorAramaSayfasi(wxWindow* parent) : wxPanel(parent)
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    top->AddGrowableRow(3);
    dalmora_wdr::SayfaBasligi(this, top, wxs(_("Indicator Search")));
    surekli_ = new wxCheckBox(this, dalmora_wdr::ID_SUREKLI_ARA, wxs(_("Always Searc&h Indicators")));
    surekli_->SetName("surekliIndikatorAra");
    top->Add(surekli_, 0, wxALL, 5);
    auto* kutuSizer = new wxStaticBoxSizer(wxHORIZONTAL, this, wxs(_("Addresses To Search Indicators")));
    const long stil = wxLB_EXTENDED | wxLB_SORT | wxLB_ALWAYS_SB;
    auto sutun = [&](const char* baslik, int id, const char* ad, wxListBox*& kutu) {
        auto* s = new wxBoxSizer(wxVERTICAL);
        s->Add(new StaticWrapText(this, wxID_ANY, wxs(tr(baslik))), 0, wxGROW | wxALL, 5);
        kutu = new wxListBox(this, id, wxDefaultPosition, wxSize(100, 100), wxArrayString(), stil);
        kutu->SetName(ad);
        s->Add(kutu, 1, wxGROW | wxALL, 5);
        return s;
    };
    kutuSizer->Add(sutun(N_("Addresses not to be searched:"), dalmora_wdr::ID_ARANMAYACAK,
                         "indikatorAranmayacakAdresler", aranmayacak_),
                   1, wxGROW | wxALL, 0);
    auto* orta = new wxBoxSizer(wxVERTICAL);
    auto* ekle = new wxButton(this, dalmora_wdr::ID_ADRES_EKLE, wxs(_("&Add ->")));
    ekle->SetName("indikatorAranacakAdresEkle");
    auto* cikar = new wxButton(this, dalmora_wdr::ID_ADRES_CIKAR, wxs(_("<- &Remove")));
    cikar->SetName("indikatorAranacakAdresCikar");
    orta->Add(ekle, 0, wxALL, 5);
    orta->Add(cikar, 0, wxALL, 5);
    kutuSizer->Add(orta, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);
    kutuSizer->Add(sutun(N_("Addresses to be searched:"), dalmora_wdr::ID_ARANACAK, "indikatorAranacakAdresler",
                         aranacak_),
                   1, wxGROW | wxALL, 0);
    top->Add(kutuSizer, 0, wxGROW | wxALL, 5);
    SetSizer(top);
}

bool IndikatorAramaSayfasi::surekliIndikatorAra() const { return surekli_->GetValue(); }
void IndikatorAramaSayfasi::setSurekliIndikatorAra(bool a) { surekli_->SetValue(a); }

std::vector<std::string> IndikatorAramaSayfasi::adresler(bool aranacak) const
{
    std::vector<std::string> v;
    const wxListBox* k = kutu(aranacak);
    for (unsigned i = 0; i < k->GetCount(); ++i)
        v.push_back(utf8(k->GetString(i)));
    return v;
}

void IndikatorAramaSayfasi::setAdresler(bool aranacak, const std::vector<std::string>& a)
{
    wxListBox* k = kutu(aranacak);
    k->Clear();
    for (const std::string& s : a)
        k->Append(wxs(s));
}

std::vector<std::string> IndikatorAramaSayfasi::seciliAdresler(bool aranacak) const
{
    wxArrayInt secim;
    const wxListBox* k = kutu(aranacak);
    k->GetSelections(secim);
    std::vector<std::string> v;
    for (int i : secim)
        v.push_back(utf8(k->GetString(static_cast<unsigned>(i))));
    return v;
}

void IndikatorAramaSayfasi::adresEkle(bool aranacak, const std::string& adres) { kutu(aranacak)->Append(wxs(adres)); }

void IndikatorAramaSayfasi::adresCikar(bool aranacak, const std::string& adres)
{
    wxListBox* k = kutu(aranacak);
    const int i = k->FindString(wxs(adres), true);
    if (i != wxNOT_FOUND)
        k->Delete(static_cast<unsigned>(i));
}

}  // namespace zozere
