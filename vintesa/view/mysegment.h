// The operator window's seven-cell display drawn from pictures (MySegment) and
// the one-row sizer that lays out the display panel (MySizer).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "view/wxcompat.h"

namespace zozere {

class MySegment : public wxControl {
public:
    static constexpr const char* YESIL = "yesil";
    static constexpr const char* KIRMIZI = "kirmizi";

    MySegment(wxWindow* parent, wxWindowID id, int segmentSay = 7, const wxString& name = "MySegment");

    // Picture names of the cells for `value` in the colour set `takim`, left to
    // right, at most `segmentSay`.
    static std::vector<std::string> segmentCalc(std::string_view value, std::string_view takim, int segmentSay);

    // Both recompute the cells and repaint only when the value changes.
    void setValue(const std::string& value);
    void setTakim(const std::string& takim);
    const std::string& value() const { return value_; }
    const std::string& takim() const { return takim_; }
    int segmentSay() const { return segmentSay_; }
    // The cells' pictures now shown (a cell whose picture failed ends the list).
    const std::vector<wxBitmap>& hucreler() const { return hucreler_; }

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void hesapla();
    void onPaint(wxPaintEvent& e);
    const wxBitmap* resim(const std::string& ad);

    int segmentSay_;
    std::string value_ = "-------";
    std::string takim_ = KIRMIZI;
    std::map<std::string, wxBitmap> yesilResimler_;
    std::map<std::string, wxBitmap> kirmiziResimler_;
    std::vector<wxBitmap> hucreler_;
    int hucreGenisligi_ = 0;
    int hucreYuksekligi_ = 0;
};

// One row: each child at its own minimum width and at the row's common minimum
// height (less its border), side by side from the left, nothing stretched.
class MySizer : public wxSizer {
public:
    wxSize CalcMin() override;
    void RepositionChildren(const wxSize& minSize) override;
};

}  // namespace zozere
