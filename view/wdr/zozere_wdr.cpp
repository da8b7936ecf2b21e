/*
 * Builds the sizer layouts of the About dialog and of the message and waiting dialogs. Every
 * message layout goes through messageLayout: a picture or animation sits beside an empty text with
 * id ID_ACIKLAMA, followed by a centred row of translated buttons, one of which may be made the
 * default. finish attaches the top sizer to the parent when asked and may size the parent to it.
 * Texts that show data are created empty under their ids.
 */
#include "view/wdr/zozere_wdr.h"

#include <initializer_list>
#include <utility>

#include "view/myanimationctrl.h"
#include "view/mystaticbitmap.h"

namespace zozere::zozere_wdr {

namespace {

// One button of a message layout: its window id and an untranslated label, translated when the
// button is made.
struct ButtonSpec {
    int id;
    const char* label;
};

// With set_sizer false the sizer is only returned and call_fit is ignored; with both true,
// SetSizeHints fits the parent to the sizer's minimum and makes that the parent's minimum.
wxSizer* finish(wxWindow* parent, wxSizer* top, bool call_fit, bool set_sizer)
{
    if (set_sizer) {
        parent->SetSizer(top);
        if (call_fit)
            top->SetSizeHints(parent);
    }
    return top;
}

// Picture (or animation), 10x20 spacer, message text; then the centred buttons.
wxSizer* messageLayout(wxWindow* parent, wxWindow* picture, std::initializer_list<ButtonSpec> buttons,
                       int defaultId, bool call_fit, bool set_sizer)
{
    // There is one column, and row 0 and the column grow, so the picture-and-text row takes any
    // extra space while the button row keeps its size.
    auto* main = new wxFlexGridSizer(1, 0, 0);
    main->AddGrowableRow(0);
    main->AddGrowableCol(0);

    auto* row = new wxFlexGridSizer(3, 0, 0);
    // Only the third column, the message text, takes extra width.
    row->AddGrowableCol(2);
    row->Add(picture, 0, wxALIGN_CENTER | wxALL, 5);
    row->Add(10, 20, 0, wxALIGN_CENTER | wxALL, 5);
    auto* text = new wxStaticText(parent, ID_ACIKLAMA, wxEmptyString);
    row->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    main->Add(row, 0, wxGROW | wxALL, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    for (const ButtonSpec& b : buttons) {
        auto* button = new wxButton(parent, b.id, wxs(tr(b.label)));
        // Passing wxID_NONE as defaultId matches no button, so no button becomes the default.
        if (b.id == defaultId)
            button->SetDefault();
        buttonRow->Add(button, 0, wxALIGN_CENTER | wxALL, 5);
    }
    main->Add(buttonRow, 0, wxALIGN_CENTER | wxALL, 5);
    return finish(parent, main, call_fit, set_sizer);
}

wxWindow* picture(wxWindow* parent)
{
    // MyBitmapsFunc gives the null bitmap, so this picture's best size is zero.
    return new MyStaticBitmap(parent, ID_IMAGE, MyBitmapsFunc(0));
}

}  // namespace

// Returns the null bitmap for every index.
wxBitmap MyBitmapsFunc(std::size_t) { return wxNullBitmap; }

wxSizer* AboutFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableRow(0);
    top->AddGrowableCol(0);

    top->Add(new MyStaticBitmap(parent, ID_ABOUT_LOGO, MyBitmapsFunc(0)), 0, wxALIGN_CENTER | wxALL, 5);
    // The link is added only when the parent already has a child with id WEB_LINK; it is placed in
    // the sizer, not created here.
    if (wxWindow* link = parent->FindWindow(WEB_LINK))
        top->Add(link, 0, wxALIGN_RIGHT | wxALIGN_BOTTOM | wxALL, 5);
    top->Add(new wxStaticText(parent, ID_PROG, wxEmptyString), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* contact = new wxBoxSizer(wxVERTICAL);
    contact->Add(new wxStaticText(parent, ID_TEXT, wxs(_("Contact Info:"))), 0, wxALIGN_LEFT | wxALL, 5);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    // N_ only marks the captions for extraction; tr translates each one when its text is made.
    const std::pair<const char*, int> rows[] = {
        {N_("Address:"), ID_ADRES}, {N_("Tel:"), ID_TEL}, {N_("Fax:"), ID_FAKS}, {N_("e-mail:"), ID_EMAIL}};
    for (const auto& [caption, id] : rows) {
        grid->Add(new wxStaticText(parent, ID_TEXT, wxs(tr(caption))), 0, wxALIGN_RIGHT | wxALL, 5);
        grid->Add(new wxStaticText(parent, id, wxEmptyString), 0, wxGROW | wxALL, 5);
    }
    contact->Add(grid, 0, wxGROW | wxALL, 5);
    top->Add(contact, 0, wxGROW | wxALL, 5);

    auto* close = new wxButton(parent, wxID_CLOSE, wxs(_("&Close")));
    close->SetDefault();
    top->Add(close, 0, wxALIGN_RIGHT | wxALL, 10);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* ErrorFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return messageLayout(parent, picture(parent), {{wxID_OK, N_("&OK")}}, wxID_OK, call_fit, set_sizer);
}

wxSizer* InfoFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return messageLayout(parent, picture(parent), {{wxID_OK, N_("&OK")}}, wxID_OK, call_fit, set_sizer);
}

wxSizer* YesNoFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return messageLayout(parent, picture(parent), {{wxID_YES, N_("&Yes")}, {wxID_NO, N_("&No")}}, wxID_NONE,
                         call_fit, set_sizer);
}

wxSizer* YesNoCancelFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return messageLayout(parent, picture(parent),
                         {{wxID_YES, N_("&Yes")}, {wxID_NO, N_("&No")}, {wxID_CANCEL, N_("&Cancel")}}, wxID_NONE,
                         call_fit, set_sizer);
}

wxSizer* OkCancelFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return messageLayout(parent, picture(parent), {{wxID_OK, N_("&OK")}, {wxID_CANCEL, N_("&Cancel")}}, wxID_OK,
                         call_fit, set_sizer);
}

wxSizer* WaitingFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    // The animation takes the picture's place, and Cancel is the default button.
    auto* animation = new MyAnimationCtrl(parent, wxID_ANY, {}, 200, wxDefaultPosition, wxDefaultSize,
                                          wxBORDER_NONE, ANIMATION_CTRL);
    return messageLayout(parent, animation, {{wxID_CANCEL, N_("&Cancel")}}, wxID_CANCEL, call_fit, set_sizer);
}

}  // namespace zozere::zozere_wdr
