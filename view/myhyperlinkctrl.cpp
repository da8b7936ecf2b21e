/*
 * Wraps the generic hyperlink control. A left click opens the address through the platform browser
 * call. A right click pops up a one-item menu that copies the address to the clipboard. The
 * toolkit's own context menu is always masked out of the style, so only this menu appears.
 */
#include "view/myhyperlinkctrl.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>

#include "model/log.h"
#include "platform/browser.h"

namespace zozere {

namespace {
constexpr int ID_COPY = wxID_COPY;
}

// When no url is given, the label is used as the address, so a control made from an address text
// alone still opens it.
MyHyperLinkCtrl::MyHyperLinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                 const wxSize& size, long style, const wxString& url, const wxString& name)
    : wxGenericHyperlinkCtrl(parent, id, label, url.empty() ? label : url, pos, size, style & ~wxHL_CONTEXTMENU,
                             name)
{
    Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent&) { openUrl(); }, GetId());
    Bind(wxEVT_RIGHT_UP, &MyHyperLinkCtrl::onRightUp, this);
    // PopupMenu sends the chosen item's event to this window, which is where ID_COPY is bound.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { copyUrl(); }, ID_COPY);
}

void MyHyperLinkCtrl::openUrl()
{
    if (!platform::openInBrowser(utf8(GetURL())))
        logWarning("Tarayıcı açılamadı: " + utf8(GetURL()));
    // The link is marked visited even when the browser could not be opened.
    SetVisited(true);
    Refresh();
}

void MyHyperLinkCtrl::copyUrl()
{
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(GetURL()));
        wxTheClipboard->Close();
    }
}

void MyHyperLinkCtrl::onRightUp(wxMouseEvent& event)
{
    wxMenu menu;
    menu.Append(ID_COPY, wxs(_("&Copy")));
    PopupMenu(&menu, event.GetPosition());
}

}  // namespace zozere
