/*
 * Wraps two settings pages whose controls come from generated layout functions: one shows user
 * variables as name and value rows in a two-column list, the other holds a single template text.
 * Each constructor runs its layout function first and only then looks its controls up by id,
 * because the lookups find nothing until that layout has created them.
 */
#include "dalmora/view/sayfa10_view.h"

#include "dalmora/view/mylistctrl.h"
#include "dalmora/wdr/dalmora_wdr.h"
#include "dalmora/wdr/sayfa_wdr.h"

namespace zozere {

FisFormatiSayfasi::FisFormatiSayfasi(wxWindow* parent) : wxPanel(parent)
{
    dalmora_wdr::FisFormatiFunc(this, false, true);
    liste_ = dynamic_cast<MyListCtrl*>(FindWindow(dalmora_wdr::ID_DEGISKEN_LIST));
    liste_->sutunEkle(wxs(_("Variable Name")), wxLIST_FORMAT_LEFT, 150);
    liste_->sutunEkle(wxs(_("Value")));
}

void FisFormatiSayfasi::degiskenEkle(const std::string& ad, const std::string& deger) { liste_->satirEkle({ad, deger}); }
void FisFormatiSayfasi::tumDegiskenleriSil() { liste_->DeleteAllItems(); }
// An index outside 0 to count minus one is ignored rather than passed on to the list.
void FisFormatiSayfasi::degiskenCikar(int i)
{
    if (i >= 0 && i < liste_->GetItemCount())
        liste_->DeleteItem(i);
}
std::optional<int> FisFormatiSayfasi::seciliDegisken() const { return liste_->ilkSecili(); }

FisSablonuSayfasi::FisSablonuSayfasi(wxWindow* parent, bool cikis) : wxPanel(parent), cikis_(cikis)
{
    (cikis ? dalmora_wdr::CikisTartiFisFormatiFunc : dalmora_wdr::GirisTartiFisFormatiFunc)(this, false, true);
    metin_ = dynamic_cast<wxTextCtrl*>(FindWindow(dalmora_wdr::ID_SABLON));
}

std::string FisSablonuSayfasi::metin() const { return utf8(metin_->GetValue()); }
// ChangeValue sets the text without sending a text-changed event, so loading a template does not
// look like a user edit.
void FisSablonuSayfasi::setMetin(const std::string& s) { metin_->ChangeValue(wxs(s)); }

}  // namespace zozere
