/*
 * Builds modal message dialogs and a please-wait dialog. Each message subclass passes MessageView
 * its layout function, picture, message, Escape id and focus id, then calls run() inside its own
 * constructor, so building one blocks until it is answered and leaves the answer in `result`.
 * run() writes the dialog and its answer to the UI trace and hands the keyboard back to the window
 * that had it. WaitingView has two ways to show: start() runs a modal loop, while open() and
 * shut() show it without one. Both use closed_, so a close that arrives before the dialog shows
 * still takes effect.
 */
#include "view/messageview.h"

#include <wx/modalhook.h>
#include <wx/weakref.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "interactor/message_interactor.h"
#include "presenter/uitrace.h"
#include "view/image/image.h"
#include "view/klavye.h"
#include "view/myanimationctrl.h"
#include "view/mystaticbitmap.h"
#include "view/util.h"
#include "view/wdr/zozere_wdr.h"
#include "view/windowtrace.h"

namespace zozere {

namespace {

// The close box ends a message dialog with this id, so the trace can tell it apart.
constexpr int CLOSE_BOX_ID = wxID_CLOSE;

// Any id not listed here comes out as "closed", including CLOSE_BOX_ID (wxID_CLOSE).
const char* answerOf(int id)
{
    switch (id) {
    case wxID_OK: return "ok";
    case wxID_YES: return "yes";
    case wxID_NO: return "no";
    case wxID_CANCEL: return "cancel";
    default: return "closed";
    }
}

void setMessage(wxWindow* dialog, const std::string& mesaj)
{
    // If the layout has no ID_ACIKLAMA static text, the message is not shown. Wrap must follow
    // SetLabelText because it breaks the label the control holds now, at WRAP_WIDTH pixels.
    if (auto* text = dynamic_cast<wxStaticText*>(dialog->FindWindow(zozere_wdr::ID_ACIKLAMA))) {
        text->SetLabelText(wxs(mesaj));
        text->Wrap(MessageView::WRAP_WIDTH);
    }
}

}  // namespace

MessageView::MessageView(wxWindow* parent, const std::string& title, LayoutFunc layout, const char* picture,
                         const std::string& mesaj, int escapeId, int focusId, const char* kind)
    : wxDialog(parent, wxID_ANY, wxs(title)), escapeId_(escapeId), focusId_(focusId), kind_(kind), mesaj_(mesaj)
{
    SetFont(view::getDefaultFont());
    // The layout creates the controls. It must run before the FindWindow lookups and setMessage,
    // which find those controls by id.
    layout(this, true, true);
    if (auto* bitmap = dynamic_cast<MyStaticBitmap*>(FindWindow(zozere_wdr::ID_IMAGE)))
        bitmap->SetBitmap(image::bitmap(picture));
    setMessage(this, mesaj);
    // Fitting comes after the wrap, so the dialog's size allows for every wrapped line.
    GetSizer()->SetSizeHints(this);
    SetEscapeId(escapeId);
    interactor::installMessage(*this, CLOSE_BOX_ID);
}

int MessageView::run()
{
    // The control that had the keyboard gets it back once the dialog has gone,
    // whatever the toolkit would choose for the window on its return.
    // It waits for a fresh press: nothing typed before it answers it.
    view::Klavye::tutulanlariBirak();
    wxWeakRef<wxWindow> before(wxWindow::FindFocus());
    view::centreDialog(this);
    SetFocus();
    if (wxWindow* focus = FindWindow(focusId_))
        focus->SetFocus();
    view::windowtrace::whenOnScreen(this, [this] {
        uitrace::write("dialog", {{"kind", kind_}, {"text", mesaj_}});
    });
    const int code = ShowModal();
    uitrace::write("answer", {{"kind", kind_}, {"value", answerOf(code)}});
    // The dialog and its children are going away, so they are skipped. A window that was hidden or
    // disabled meanwhile is left alone. If the earlier window was destroyed while the dialog was
    // up, the weak reference yields null here.
    if (wxWindow* w = before.get(); w && w != this && !IsDescendant(w) && w->IsShownOnScreen() && w->IsEnabled())
        w->SetFocus();
    // For example, in YesNoView the close box returns wxID_CLOSE, which becomes escapeId_
    // (wxID_NO), so result ends up false.
    return code == CLOSE_BOX_ID ? escapeId_ : code;
}

ErrorView::ErrorView(wxWindow* parent, const std::string& mesaj)
    : MessageView(parent, _("Error"), zozere_wdr::ErrorFunc, "error", mesaj, wxID_OK, wxID_OK, "error")
{
    run();
}

InfoView::InfoView(wxWindow* parent, const std::string& mesaj)
    : MessageView(parent, _("Info"), zozere_wdr::InfoFunc, "info", mesaj, wxID_OK, wxID_OK, "info")
{
    run();
}

YesNoView::YesNoView(wxWindow* parent, const std::string& mesaj)
    : MessageView(parent, _("?"), zozere_wdr::YesNoFunc, "question", mesaj, wxID_NO, wxID_YES, "yesno")
{
    // Escape and the close box both give wxID_NO, so anything but Yes leaves result false.
    result = run() == wxID_YES;
}

YesNoCancelView::YesNoCancelView(wxWindow* parent, const std::string& mesaj)
    : MessageView(parent, _("?"), zozere_wdr::YesNoCancelFunc, "question", mesaj, wxID_CANCEL, wxID_YES,
                  "yesnocancel")
{
    // Cancel, Escape and the close box all give wxID_CANCEL, which leaves result empty.
    const int code = run();
    if (code == wxID_YES)
        result = true;
    else if (code == wxID_NO)
        result = false;
}

OkCancelView::OkCancelView(wxWindow* parent, const std::string& mesaj)
    : MessageView(parent, _("Warning"), zozere_wdr::OkCancelFunc, "warning", mesaj, wxID_CANCEL, wxID_OK, "okcancel")
{
    // Escape and the close box give wxID_CANCEL, so result stays false.
    result = run() == wxID_OK;
}

WaitingView::WaitingView(wxWindow* parent, const std::string& mesaj, const std::vector<wxBitmap>& bitmaps,
                         std::function<void()> cancelFunc)
    : wxDialog(parent, wxID_ANY, wxs(_("Please wait..."))), mesaj_(mesaj)
{
    SetFont(view::getDefaultFont());
    zozere_wdr::WaitingFunc(this, true, true);
    // This is null when the layout has no ANIMATION_CTRL of this type, so every use of animation_
    // checks it first.
    animation_ = dynamic_cast<MyAnimationCtrl*>(FindWindow(zozere_wdr::ANIMATION_CTRL));
    if (animation_) {
        animation_->SetBitmaps(bitmaps);
        animation_->Start();
    }
    setMessage(this, mesaj);
    GetSizer()->SetSizeHints(this);
    SetEscapeId(wxID_CANCEL);
    // A close that came while the dialog was still opening ends it at the first idle.
    interactor::installWaiting(*this, std::move(cancelFunc), [this] {
        if (closed_ && IsModal())
            EndModal(wxID_CANCEL);
    });
    view::centreDialog(this);
}

WaitingView::~WaitingView()
{
    if (animation_)
        animation_->Stop();
}

// If close() came before this call, closed_ is already true and the dialog never shows. After the
// loop ends, closed_ stays true, so a later close() has no loop to end.
void WaitingView::start()
{
    if (!closed_) {
        view::windowtrace::whenOnScreen(this, [this] {
            uitrace::write("dialog", {{"kind", "waiting"}, {"text", mesaj_}});
        });
        ShowModal();
    }
    closed_ = true;
    if (animation_)
        animation_->Stop();
}

void WaitingView::open()
{
    if (IsShown())
        return;
    // Reopening after shut() clears the earlier close.
    closed_ = false;
    if (animation_)
        animation_->Start();
    view::windowtrace::whenOnScreen(this, [this] {
        uitrace::write("dialog", {{"kind", "waiting"}, {"text", mesaj_}});
    });
    // Tests answer it as they answer modal dialogs.
    wxModalDialogHook::CallEnter(this);
#ifdef __WXGTK__
    gtk_window_set_modal(GTK_WINDOW(m_widget), TRUE);
#endif
    Show();
}

// closed_ is set and the animation stopped even when the dialog never showed. CallExit runs only
// for a dialog that open() showed.
void WaitingView::shut()
{
    closed_ = true;
    if (animation_)
        animation_->Stop();
    if (!IsShown())
        return;
    Hide();
#ifdef __WXGTK__
    gtk_window_set_modal(GTK_WINDOW(m_widget), FALSE);
#endif
    wxModalDialogHook::CallExit(this);
}

void WaitingView::close()
{
    // closed_ is set first, so a start() that has not yet reached ShowModal shows nothing. A loop
    // still opening is ended by the idle check in the constructor.
    closed_ = true;
    if (IsModal())
        EndModal(wxID_CANCEL);
}

}  // namespace zozere
