// A link label: a left click opens the address in the browser, a right click
// offers to copy it.
#pragma once

#include "view/wxcompat.h"

#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>

namespace zozere {

class MyHyperLinkCtrl : public wxGenericHyperlinkCtrl {
public:
    MyHyperLinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxHL_DEFAULT_STYLE & ~wxHL_CONTEXTMENU,
                    const wxString& url = wxEmptyString, const wxString& name = "MyHyperLinkCtrl");

    // Opens the address in the browser and marks the link visited.
    void openUrl();
    // Puts the address on the clipboard.
    void copyUrl();

private:
    void onRightUp(wxMouseEvent& event);
};

}  // namespace zozere
