/*
 * Checks wrapLines against a table of cases with a fixed 7-pixel character width, and checks that
 * StaticWrapText wraps its shown text again each time its size changes.
 */
#include "view/staticwraptext.h"

#include <gtest/gtest.h>

#include "view/dialogdriver.h"

namespace zozere {
namespace {

// Every character is 7 pixels wide.
int sevenEach(const std::string& s) { return static_cast<int>(s.size()) * 7; }

TEST(WrapLines, Cases)
{
    struct Case {
        std::vector<std::string> lines;
        int width;
        std::string expected;
    };
    // With 7 pixels per character, "one two three" is 91 wide, and at 56 the first two words (49)
    // fit on one line. A single word wider than the limit, such as "unbreakableword" at 105, stays
    // whole on a line of its own.
    const Case cases[] = {
        {{"one two three"}, 1000, "one two three"},
        {{"one two three"}, 56, "one two\nthree"},          // "one two" is 49 < 56
        {{"one two three"}, 49, "one\ntwo\nthree"},         // narrower than, not equal
        {{"abc def"}, 49, "abc def"},                       // exactly as wide: no wrap
        {{"unbreakableword"}, 20, "unbreakableword"},       // one wide word stays whole
        {{"x unbreakableword y"}, 20, "x\nunbreakableword\ny"},
        {{"first", "", "third"}, 1000, "first\n\nthird"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapLines(c.lines, c.width, sevenEach), c.expected) << c.width;
}

TEST(StaticWrapText, RewrapsOnResize)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "wrap");
    auto* text = new StaticWrapText(frame, wxID_ANY, "alpha beta gamma delta epsilon");
    text->SetSize(wxSize(2000, 40));
    EXPECT_EQ(text->shownText(), "alpha beta gamma delta epsilon");
    text->SetSize(wxSize(text->GetTextExtent("alpha beta").x + 2, 40));
    EXPECT_EQ(text->shownText().find("alpha beta\n"), 0u);
    // Three pixels is narrower than any word, so each word ends up on its own line, and the five
    // lines make the best height larger than four line heights.
    text->SetSize(wxSize(3, 40));
    EXPECT_EQ(text->shownText(), "alpha\nbeta\ngamma\ndelta\nepsilon");
    EXPECT_GT(text->GetBestSize().y, text->GetTextExtent("alpha").y * 4);
    text->SetLabel("new label");
    EXPECT_EQ(text->shownText(), "new label") << "a new label waits for the next resize";
    frame->Destroy();
}

}  // namespace
}  // namespace zozere
