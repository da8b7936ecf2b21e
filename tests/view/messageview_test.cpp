/*
 * Drives the message dialogs through a DialogDriver, whose queued callbacks each act once on the
 * next dialog that opens. Each callback records what the dialog shows and then ends it with a
 * button, Escape or the close box. A parameterised suite crosses every kind of dialog with each of
 * its answers. It checks the returned result, the text, the 48×48 picture and the title. The
 * remaining tests check three things: a long message wraps, an error over a hidden parent is
 * centred on the screen, and WaitingView's cancel routes only call back until close() ends it.
 */
#include "view/messageview.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "view/dialogdriver.h"
#include "view/image/image.h"
#include "view/mystaticbitmap.h"
#include "view/wdr/zozere_wdr.h"

namespace zozere {
namespace {

using test::DialogDriver;

// The order of Kind matters: its values index titles[] in the result test.
enum class Kind { Error, Info, YesNo, YesNoCancel, OkCancel };
enum class Answer { Ok, Yes, No, Cancel, Escape, CloseBox };

struct Case {
    Kind kind;
    Answer answer;
    // nullopt for Error and Info, which return nothing, and for every YesNoCancel answer that is
    // neither Yes nor No.
    std::optional<bool> expected;  // for the dialogs with a result
};

// Escape and CloseBox press no button, so they test what each dialog does when left without a
// choice.
void answer(wxDialog& d, Answer a)
{
    switch (a) {
    case Answer::Ok: DialogDriver::click(d, wxID_OK); break;
    case Answer::Yes: DialogDriver::click(d, wxID_YES); break;
    case Answer::No: DialogDriver::click(d, wxID_NO); break;
    case Answer::Cancel: DialogDriver::click(d, wxID_CANCEL); break;
    case Answer::Escape: DialogDriver::escape(d); break;
    case Answer::CloseBox: DialogDriver::closeBox(d); break;
    }
}

struct Seen {
    std::string title;
    std::string text;
    wxSize picture;
};

// Returns the view's result field for the three dialogs that have one. The final return is not
// reached for any listed Kind.
std::optional<bool> show(Kind kind, const std::string& mesaj)
{
    switch (kind) {
    case Kind::Error: ErrorView(nullptr, mesaj); return std::nullopt;
    case Kind::Info: InfoView(nullptr, mesaj); return std::nullopt;
    case Kind::YesNo: return YesNoView(nullptr, mesaj).result;
    case Kind::YesNoCancel: return YesNoCancelView(nullptr, mesaj).result;
    case Kind::OkCancel: return OkCancelView(nullptr, mesaj).result;
    }
    return std::nullopt;
}

class MessageViewResult : public testing::TestWithParam<Case> {};

TEST_P(MessageViewResult, ButtonEscapeAndCloseBoxGiveTheResult)
{
    const Case c = GetParam();
    DialogDriver driver;
    Seen seen;
    // The callback runs while the dialog is modal, before show() returns, so seen is filled by the
    // time the checks below run.
    driver.then([&](wxDialog& d) {
        seen.title = utf8(d.GetTitle());
        if (auto* text = dynamic_cast<wxStaticText*>(d.FindWindow(zozere_wdr::ID_ACIKLAMA)))
            seen.text = utf8(text->GetLabelText());
        // A missing picture or an invalid bitmap leaves the size at zero, so the 48×48 check
        // fails.
        if (auto* picture = dynamic_cast<MyStaticBitmap*>(d.FindWindow(zozere_wdr::ID_IMAGE)))
            seen.picture = picture->GetBitmap().IsOk() ? picture->GetBitmap().GetSize() : wxSize();
        answer(d, c.answer);
    });
    // The expected label equals this input, so the '&' must reach the label as a literal character
    // and not as a mnemonic, and the Turkish letters must survive utf8().
    const std::optional<bool> result = show(c.kind, "Plaka & ağırlık?");
    EXPECT_EQ(driver.opened(), 1);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(seen.text, "Plaka & ağırlık?");
    EXPECT_EQ(seen.picture, wxSize(48, 48));
    // Indexed by Kind: YesNo and YesNoCancel are titled "?", OkCancel is titled "Warning".
    const char* titles[] = {"Error", "Info", "?", "?", "Warning"};
    EXPECT_EQ(seen.title, titles[static_cast<int>(c.kind)]);
}

// Escape and the close box act like No or Cancel: false for YesNo and OkCancel, nullopt for
// YesNoCancel.
INSTANTIATE_TEST_SUITE_P(
    AllDialogs, MessageViewResult,
    testing::Values(Case{Kind::Error, Answer::Ok, std::nullopt}, Case{Kind::Error, Answer::Escape, std::nullopt},
                    Case{Kind::Info, Answer::Ok, std::nullopt}, Case{Kind::Info, Answer::CloseBox, std::nullopt},
                    Case{Kind::YesNo, Answer::Yes, true}, Case{Kind::YesNo, Answer::No, false},
                    Case{Kind::YesNo, Answer::Escape, false}, Case{Kind::YesNo, Answer::CloseBox, false},
                    Case{Kind::YesNoCancel, Answer::Yes, true}, Case{Kind::YesNoCancel, Answer::No, false},
                    Case{Kind::YesNoCancel, Answer::Cancel, std::nullopt},
                    Case{Kind::YesNoCancel, Answer::Escape, std::nullopt},
                    Case{Kind::YesNoCancel, Answer::CloseBox, std::nullopt},
                    Case{Kind::OkCancel, Answer::Ok, true}, Case{Kind::OkCancel, Answer::Cancel, false},
                    Case{Kind::OkCancel, Answer::Escape, false}, Case{Kind::OkCancel, Answer::CloseBox, false}));

// The two callbacks serve the two InfoView calls in order: the first records the short dialog, the
// second the long one.
TEST(MessageView, LongMessageWrapsAt400PixelsAndGrowsInHeight)
{
    DialogDriver driver;
    wxSize shortSize, longSize, textSize;
    driver.then([&](wxDialog& d) {
        shortSize = d.GetSize();
        DialogDriver::click(d, wxID_OK);
    });
    driver.then([&](wxDialog& d) {
        longSize = d.GetSize();
        textSize = d.FindWindow(zozere_wdr::ID_ACIKLAMA)->GetSize();
        DialogDriver::click(d, wxID_OK);
    });
    InfoView(nullptr, "Short.");
    std::string words;
    // 60 × "weighing " gives 540 characters, far wider than WRAP_WIDTH on one line, so the label
    // has to wrap.
    for (int i = 0; i < 60; ++i)
        words += "weighing ";
    InfoView(nullptr, words);
    EXPECT_LE(textSize.x, MessageView::WRAP_WIDTH);
    EXPECT_GT(longSize.y, shortSize.y);
    // The extra 200 pixels leave room for the picture and the margins, so the dialog must grow
    // downward rather than sideways.
    EXPECT_LT(longSize.x, MessageView::WRAP_WIDTH + 200);
}

TEST(MessageView, ErrorOverHiddenParentIsCentredOnScreen)
{
    // Never shown, at 0,0 and 200×100. Centred on this frame, the dialog would sit near (100, 50),
    // far from the screen centre.
    wxFrame* hidden = new wxFrame(nullptr, wxID_ANY, "hidden", wxPoint(0, 0), wxSize(200, 100));
    DialogDriver driver;
    wxRect rect;
    driver.then([&](wxDialog& d) {
        rect = d.GetRect();
        DialogDriver::click(d, wxID_OK);
    });
    ErrorView(hidden, "Before the main window is shown.");
    hidden->Destroy();
    // The 2-pixel tolerance absorbs the rounding from halving odd widths and heights.
    const wxRect screen = wxGetClientDisplayRect();
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    const wxPoint screenCentre(screen.x + screen.width / 2, screen.y + screen.height / 2);
    EXPECT_NEAR(centre.x, screenCentre.x, 2);
    EXPECT_NEAR(centre.y, screenCentre.y, 2);
}

// Cancel, Escape and the close box each call the cancel callback, yet the dialog stays modal. Only
// close() ends it and lets start() return.
TEST(WaitingView, CancelEscapeAndCloseBoxOnlyAskToCancel)
{
    DialogDriver driver;
    int cancels = 0;
    bool stillOpen = false;
    WaitingView* waiting = nullptr;
    driver.then([&](wxDialog& d) {
        DialogDriver::click(d, wxID_CANCEL);
        DialogDriver::escape(d);
        DialogDriver::closeBox(d);
        stillOpen = d.IsModal();
        waiting->close();
    });
    WaitingView view(nullptr, "Searching...", image::frames("indikatorArama", 8), [&] { ++cancels; });
    // Set after construction; the callback only runs once start() has opened the dialog.
    waiting = &view;
    view.start();
    EXPECT_EQ(cancels, 3);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(driver.lastTitle, "Please wait...");
    EXPECT_EQ(driver.lastMessage, "Searching...");
}

// close() before start() makes start() open nothing: the driver counts no dialog and the view
// stays hidden.
TEST(WaitingView, CloseBeforeStartShowsNothing)
{
    DialogDriver driver;
    WaitingView view(nullptr, "Done already", image::frames("printing", 8), [] {});
    view.close();
    view.start();
    EXPECT_EQ(driver.opened(), 0);
    EXPECT_FALSE(view.IsShown());
}

}  // namespace
}  // namespace zozere
