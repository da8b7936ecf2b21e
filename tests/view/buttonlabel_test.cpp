/*
 * Checks two things about wxButton under GTK: that buttons show the program's own labels rather
 * than GTK stock labels, and that activating a button from the keyboard clicks it exactly once. In
 * the label test, each case opens a dialog. A DialogDriver action runs inside that dialog's modal
 * loop, collects every button in the window tree, and then ends the dialog. In the keyboard test,
 * each case builds a dialog holding a text field and a "&Save" button. It activates the button's
 * GTK widget directly and counts wxEVT_BUTTON events, first right away and again after the loop
 * has run.
 */
#include "view/buttonlabel.h"

#include <functional>
#include <string>
#include <vector>

#define GDK_DISABLE_DEPRECATION_WARNINGS
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include "view/dialogdriver.h"
#include "view/image/image.h"
#include "view/messageview.h"

namespace zozere {
namespace {

using test::DialogDriver;

// One button as collected: its wx label, its GTK label (a null label is stored as empty), and
// whether GTK has its stock flag set.
struct Shown {
    std::string wx;   // the label the program gave
    std::string gtk;  // the label GTK draws
    bool stock;
};

// Walks the tree depth-first and recurses into every child, buttons included, so buttons nested
// inside panels are found too. It appends them in window-tree order, which is the order the
// expected labels follow.
void collect(wxWindow* w, std::vector<Shown>& out)
{
    for (wxWindow* child : w->GetChildren()) {
        if (auto* b = dynamic_cast<wxButton*>(child)) {
            // The native handle is read as a GtkButton, so the label recorded is the one GTK
            // itself will draw.
            auto* g = GTK_BUTTON(b->GetHandle());
            const char* label = gtk_button_get_label(g);
            out.push_back({utf8(b->GetLabel()), label ? label : "", gtk_button_get_use_stock(g) != FALSE});
        }
        collect(child, out);
    }
}

// The buttons whose id and text are the toolkit's stock ones: under GTK they
// would show GTK's label in the process locale's language instead of ours.
TEST(ButtonLabel, StockButtonsShowTheProgramsOwnLabel)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        std::vector<std::string> gtkLabels;
    };
    // The expected labels are GTK's in tree order, with the underscore marking the mnemonic.
    const std::vector<Case> cases = {
        {"yesno", [] { YesNoView(nullptr, "?"); }, {"_Yes", "_No"}},
        {"yesnocancel", [] { YesNoCancelView(nullptr, "?"); }, {"_Yes", "_No", "_Cancel"}},
        {"okcancel", [] { OkCancelView(nullptr, "!"); }, {"_OK", "_Cancel"}},
        {"waiting",
         [] {
             // The view is started so that its dialog actually opens; the empty callback means a
             // cancel does nothing.
             WaitingView w(nullptr, "...", image::frames("printing", 8), [] {});
             w.start();
         },
         {"_Cancel"}},
        {"wizard",
         [] {
             auto* wizard = new wxWizard(nullptr, wxID_ANY, "w");
             auto* page = new wxWizardPageSimple(wizard);
             // RunWizard blocks in the wizard's modal loop, which is where the driver's action
             // runs; the wizard is destroyed once the loop returns.
             wizard->RunWizard(page);
             wizard->Destroy();
         },
         {"_Finish", "_Cancel", "< _Back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogDriver d;
        std::vector<Shown> shown;
        d.then([&](wxDialog& dialog) {
            // The predicate never holds, so this just pumps events for 50 ms, letting the dialog
            // realize and set its labels before they are read.
            test::runUntil([] { return false; }, 50);
            collect(&dialog, shown);
            DialogDriver::escape(dialog);
            // Escape answers the message boxes. Dialogs still modal after it would keep open()
            // blocked, so their loops are ended here.
            if (dialog.IsModal())  // the wizard and the please-wait dialog
                dialog.EndModal(wxID_CANCEL);
        });
        c.open();
        std::vector<std::string> labels;
        for (const Shown& s : shown) {
            // A button with neither label is left out of the comparison but still checked for the
            // stock flag.
            if (!s.gtk.empty() || !s.wx.empty())
                labels.push_back(s.gtk);
            EXPECT_FALSE(s.stock) << s.wx;
        }
        EXPECT_EQ(labels, c.gtkLabels);
    }
}

// A key that activates a button clicks it while the key is handled, once: a
// panel's save starts at its mnemonic, not when GTK's pressed look ends.
TEST(ButtonLabel, AButtonActivatedFromTheKeyboardClicksAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(GtkWidget*)> activate;
    };
    const std::vector<Case> cases = {
        {"its mnemonic", [](GtkWidget* w) { gtk_widget_mnemonic_activate(w, FALSE); }},
        {"Enter on the default button, or Space", [](GtkWidget* w) { gtk_widget_activate(w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new wxDialog(nullptr, wxID_ANY, "keys");
        auto* text = new wxTextCtrl(dialog, wxID_ANY);
        // The "&" gives the button a mnemonic, which the first case activates.
        auto* button = new wxButton(dialog, wxID_ANY, "&Save");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(text);
        sizer->Add(button);
        dialog->SetSizerAndFit(sizer);
        int clicks = 0;
        button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
        dialog->Show();
        auto* widget = static_cast<GtkWidget*>(button->GetHandle());
        // Activating needs a realized, on-screen widget; the wait gives up after runUntil's
        // default 5000 ms.
        ASSERT_TRUE(test::runUntil([&] { return button->IsShownOnScreen() && gtk_widget_get_realized(widget); }));
        // Focus is moved to the text field, so activation must work without the button holding
        // focus.
        text->SetFocus();
        c.activate(widget);
        // Checked before any event-loop turn, so the click has to happen inside the activate call
        // itself.
        EXPECT_EQ(clicks, 1) << "while the key is handled";
        // Running the loop for 400 ms lets any delayed "clicked" arrive; the count must still be
        // 1.
        test::runUntil([] { return false; }, 400);
        EXPECT_EQ(clicks, 1) << "and only once";
        dialog->Destroy();
        // A short pump so the destroyed dialog is gone before the next case builds its own.
        test::runUntil([] { return false; }, 50);
    }
}

}  // namespace
}  // namespace zozere
