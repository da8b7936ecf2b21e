// A static text that re-wraps its words to its width on every resize.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "view/wxcompat.h"

namespace zozere {

// Wraps `lines` (each trimmed) at `width`, measuring with `textWidth`. A word
// wider than the width stays whole on a line of its own.
std::string wrapLines(const std::vector<std::string>& lines, int width,
                      const std::function<int(const std::string&)>& textWidth);

class StaticWrapText : public wxControl {
public:
    StaticWrapText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "StaticWrapText");

    void SetLabel(const wxString& label) override;
    bool SetFont(const wxFont& font) override;
    // The text as it is drawn (the wrap once computed, else the label).
    std::string shownText() const;
    void rewrap();

    bool AcceptsFocus() const override { return false; }
    bool ShouldInheritColours() const override { return true; }
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void onPaint(wxPaintEvent& e);
    void onSize(wxSizeEvent& e);

    std::string label_;
    std::vector<std::string> lines_;
    wxSize unwrapped_;
    std::optional<std::string> wrapped_;
};

}  // namespace zozere
