// A type-ahead combo box: typing drops down the matching items below the field.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/popupwin.h>
#include <wx/vlbox.h>

#include "model/util.h"
#include "view/wxcompat.h"

namespace zozere {

// Items whose text without blanks, upper-cased by the language, begins with the
// typed text treated alike; all items for an empty text.
std::vector<std::string> defaultFilterFunc(const std::vector<std::string>& items, const std::string& typed);

// filter(items, typed text, default filter) -> items to list, in order.
using ComboFilterFunc = std::function<std::vector<std::string>(
    const std::vector<std::string>&, const std::string&, const util::FilterFunc&)>;

// The rows of a MyPopup, drawn from its item list: the toolkit holds no row of
// its own, so any number of items costs only the rows in sight.
class MyPopupList : public wxVListBox {
public:
    MyPopupList(wxWindow* parent, const std::vector<std::string>& items);
    bool AcceptsFocus() const override { return false; }

private:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

    const std::vector<std::string>& items_;
    wxCoord rowHeight_;
};

// The list below a MyComboBox; it never takes the focus.
class MyPopup : public wxPopupWindow {
public:
    explicit MyPopup(wxWindow* parent);
    ~MyPopup() override;

    void SetSize(const wxSize& size);
    void SetItems(const std::vector<std::string>& items);
    const std::vector<std::string>& GetItems() const { return items_; }
    void Select(std::size_t i);
    void RemoveSelection();
    std::optional<std::size_t> GetSelection() const;
    void SelectNext();
    void SelectPrevious();
    std::optional<std::size_t> HitTest(const wxPoint& point) const;
    wxVListBox* list() const { return list_; }

private:
    std::vector<std::string> items_;
    MyPopupList* list_;
    std::optional<std::size_t> selection_;
};

class MyComboBox : public wxComboBox {
public:
    MyComboBox(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& value = wxEmptyString,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               const wxArrayString& choices = {}, long style = 0, const wxValidator& validator = wxDefaultValidator,
               const wxString& name = "MyComboBox");
    ~MyComboBox() override;

    void SetValue(const wxString& value) override;
    bool SetStringSelection(const wxString& value);

    // The whole list the type-ahead offers from. The drop-down list of the
    // toolkit holds only its first NATIVE_ROWS items; the field's text stays, no
    // change is notified, and an open list is built again from the new items.
    // (Append and Clear of the toolkit's list still feed the type-ahead while
    // that list holds every item.)
    void setItems(std::vector<std::string> items);
    const std::vector<std::string>& getItems() const { return items_; }
    static constexpr std::size_t NATIVE_ROWS = 50;

    void setFilterFunc(ComboFilterFunc filter) { filterFunc_ = std::move(filter); }
    const std::string& originalValue() const { return originalValue_; }
    MyPopup* popup() const { return popup_; }

    void showPopup();
    void hidePopup();
    void showValueFromPopup();

    // The key handling of the field (arrows, Tab, Enter, Escape); true when used up.
    bool handleKey(int keyCode, bool shift);
    // Takes the highlighted row (Enter or a click on a row).
    void confirm();

protected:
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    void DoClear() override;
    void DoDeleteOneItem(unsigned int n) override;

private:
    void onText(wxCommandEvent& e);
    void onKeyDown(wxKeyEvent& e);
    void onChar(wxKeyEvent& e);
    void onChoice(wxCommandEvent& e);
    void onKillFocus(wxFocusEvent& e);
    // Tab stops in the field alone, not in the toolkit's drop-down button.
    void dropButtonFocusStop();
    // The focus to the next or previous control in the order of the windows'
    // children, as Tab goes. The toolkit's own move follows a tab chain and a
    // layout that a panel gets only at its first idle turn: a key typed ahead
    // into a panel just added would leave the panel.
    void gezin(bool ileri);

    MyPopup* popup_ = nullptr;
    std::vector<std::string> items_;
    bool filling_ = false;
    std::string originalValue_;
    ComboFilterFunc filterFunc_;
    bool comboBoxEvent_ = false;
};

}  // namespace zozere
