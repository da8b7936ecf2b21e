/*
 * Provides the indicator page, which lists indicators in a three-column list, and the search page.
 * The search page pairs a continuous-search check box with two list boxes, one for addresses not
 * to be searched and one for addresses to be searched. Every address method takes a flag that kutu
 * turns into one of the two boxes. After adding or removing an address, the box's selection is
 * cleared.
 */
#include "dalmora/view/sayfa8_view.h"

#include <wx/listbox.h>

#include "dalmora/view/mylistctrl.h"
#include "dalmora/wdr/dalmora_wdr.h"
#include "dalmora/wdr/sayfa_wdr.h"

namespace zozere {

IndikatorSayfasi::IndikatorSayfasi(wxWindow* parent) : wxPanel(parent)
{
    dalmora_wdr::IndikatorFunc(this, false, true);
    liste_ = dynamic_cast<MyListCtrl*>(FindWindow(dalmora_wdr::ID_INDIKATOR_LIST));
    // The number column is 50 pixels wide and the name column 200. The nickname column is added
    // without a width.
    liste_->sutunEkle(wxs("#"), wxLIST_FORMAT_LEFT, 50);
    liste_->sutunEkle(wxs(_("Indicator")), wxLIST_FORMAT_LEFT, 200);
    liste_->sutunEkle(wxs(_("Nickname")));
}

void IndikatorSayfasi::indikatorEkle(const std::string& i, const std::string& ad, const std::string& takmaIsim)
{
    liste_->satirEkle({i, ad, takmaIsim});
}

void IndikatorSayfasi::tumIndikatorleriSil() { liste_->DeleteAllItems(); }

std::optional<int> IndikatorSayfasi::seciliIndikator() const { return liste_->ilkSecili(); }

IndikatorAramaSayfasi::IndikatorAramaSayfasi(wxWindow* parent) : wxPanel(parent)
{
    dalmora_wdr::IndikatorAramaFunc(this, false, true);
    surekli_ = dynamic_cast<wxCheckBox*>(FindWindow(dalmora_wdr::ID_SUREKLI_ARA));
    aranmayacak_ = dynamic_cast<wxListBox*>(FindWindow(dalmora_wdr::ID_ARANMAYACAK));
    aranacak_ = dynamic_cast<wxListBox*>(FindWindow(dalmora_wdr::ID_ARANACAK));
}

bool IndikatorAramaSayfasi::surekliIndikatorAra() const { return surekli_->GetValue(); }
void IndikatorAramaSayfasi::setSurekliIndikatorAra(bool a) { surekli_->SetValue(a); }

// Copies every entry of the chosen box, in display order; an empty box gives an empty vector.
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

// GetSelections fills `secim` with the indices of the selected entries, and their strings are
// returned in that order.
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

// The new address goes to the end of the box. The selection is then cleared so that no entry stays
// highlighted.
void IndikatorAramaSayfasi::adresEkle(bool aranacak, const std::string& adres)
{
    wxListBox* k = kutu(aranacak);
    k->Append(wxs(adres));
    secimiBirak(k);
}

void IndikatorAramaSayfasi::adresCikar(bool aranacak, const std::string& adres)
{
    wxListBox* k = kutu(aranacak);
    // The lookup is exact and case-sensitive. An address that is not in the box deletes nothing,
    // but the selection is still cleared.
    const int i = k->FindString(wxs(adres), true);
    if (i != wxNOT_FOUND)
        k->Delete(static_cast<unsigned>(i));
    // The toolkit selects the neighbour of a deleted entry; nothing moved stays chosen.
    secimiBirak(k);
}

// Takes the selected indices first and deselects each of them in turn, leaving no entry of the box
// selected.
void IndikatorAramaSayfasi::secimiBirak(wxListBox* k)
{
    wxArrayInt secim;
    k->GetSelections(secim);
    for (int i : secim)
        k->Deselect(i);
}

}  // namespace zozere
