/*
 * Keeps the label as trimmed lines and, on each resize, rewraps them word by word to the control's
 * width using the DC's text measure, then paints the result line by line. SetLabel stores the
 * text, drops any earlier wrap and measures the unwrapped extent. rewrap builds the new wrap and,
 * only when it differs, resets the best size and asks the parent for a layout after the current
 * event. DoGetBestSize reports the unwrapped extent until a wrap exists, and the wrapped extent
 * after that.
 */
#include "view/staticwraptext.h"

#include <sstream>

#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "model/util.h"

namespace zozere {

namespace {

// Splits on any whitespace, so runs of spaces or tabs become a single space when the words are
// joined again.
std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// Joins words[from, to) with single spaces; an empty range gives an empty string.
std::string join(const std::vector<std::string>& words, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from)
            out += ' ';
        out += words[i];
    }
    return out;
}

// A blank line stays as an empty entry, which wrapLines keeps as a blank line.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(util::trim(line));
    return lines;
}

}  // namespace

std::string wrapLines(const std::vector<std::string>& lines, int width,
                      const std::function<int(const std::string&)>& textWidth)
{
    std::string out;
    auto append = [&](const std::string& piece) {
        if (!out.empty())
            out += '\n';
        out += piece;
    };
    for (const std::string& line : lines) {
        if (line.empty()) {
            // A blank line adds only a newline, so the next append adds a second one. For example,
            // lines "a", "", "b" give "a\n\nb".
            out += '\n';
            continue;
        }
        std::vector<std::string> words = splitWords(line);
        std::size_t start = 0;
        // Breaking continues while at least two words remain and their run is wider than the
        // width. With width 10 and one unit per character, "aa bb cc dd" (11) first tries end=3:
        // "aa bb cc" (8) fits, so that becomes a line and "dd" follows it.
        while (words.size() - start >= 2 && textWidth(join(words, start, words.size())) > width) {
            // The longest run of leading words that is narrower than the width.
            std::size_t end = words.size() - 1;
            // The loop stops at start+1 at the latest, so a word wider than the width still takes
            // a line of its own and start always advances.
            while (end > start + 1 && textWidth(join(words, start, end)) >= width)
                --end;
            append(join(words, start, end));
            start = end;
        }
        append(join(words, start, words.size()));
    }
    return out;
}

StaticWrapText::StaticWrapText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
{
    Create(parent, id, pos, size, style | wxBORDER_NONE, wxDefaultValidator, name);
    InheritAttributes();
    Bind(wxEVT_PAINT, &StaticWrapText::onPaint, this);
    Bind(wxEVT_SIZE, &StaticWrapText::onSize, this);
    SetLabel(label);
    SetInitialSize(size);
}

void StaticWrapText::SetLabel(const wxString& label)
{
    label_ = utf8(label);
    // With the old wrap dropped, shownText falls back to the raw label until the next resize
    // rewraps it.
    wrapped_.reset();
    lines_ = splitLines(label_);
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    // The extent is measured with the control's font, so the best size is right before any wrap
    // exists.
    unwrapped_ = dc.GetMultiLineTextExtent(label);
    InvalidateBestSize();
    Refresh();
}

bool StaticWrapText::SetFont(const wxFont& font)
{
    const bool changed = wxControl::SetFont(font);
    Refresh();
    return changed;
}

std::string StaticWrapText::shownText() const { return wrapped_ ? *wrapped_ : label_; }

void StaticWrapText::rewrap()
{
    if (util::trim(label_).empty() || lines_.empty())
        return;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    std::string text = wrapLines(lines_, GetSize().x, [&](const std::string& s) {
        return dc.GetTextExtent(wxs(s)).x;
    });
    // When the breaks are unchanged, the method returns early, so a resize that keeps the same
    // lines does not schedule another parent layout.
    if (wrapped_ && *wrapped_ == text)
        return;
    wrapped_ = std::move(text);
    InvalidateBestSize();
    if (wxWindow* parent = GetParent())
        parent->CallAfter([parent] { parent->Layout(); });
    Refresh();
}

wxVisualAttributes StaticWrapText::GetDefaultAttributes() const
{
    return wxStaticText::GetClassDefaultAttributes();
}

wxSize StaticWrapText::DoGetBestSize() const
{
    if (!wrapped_)
        return unwrapped_;
    // The const_cast is there because a client DC needs a non-const window.
    wxClientDC dc(const_cast<StaticWrapText*>(this));
    dc.SetFont(GetFont());
    return dc.GetMultiLineTextExtent(wxs(*wrapped_));
}

void StaticWrapText::onSize(wxSizeEvent& e)
{
    rewrap();
    e.Skip();
}

void StaticWrapText::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize area = GetClientSize();
    if (area.x <= 0 || area.y <= 0)
        return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    // An empty line measures zero height, so it takes the height of a "W" instead and blank lines
    // keep their space.
    const int emptyHeight = dc.GetTextExtent("W").y;
    int y = 0;
    std::istringstream in(shownText());
    std::string line;
    while (std::getline(in, line)) {
        const wxString text = wxs(line);
        const wxSize extent = line.empty() ? wxSize(0, emptyHeight) : dc.GetTextExtent(text);
        int x = 0;
        if (HasFlag(wxALIGN_RIGHT))
            x = area.x - extent.x;
        else if (HasFlag(wxALIGN_CENTRE_HORIZONTAL))
            x = (area.x - extent.x) / 2;
        dc.DrawText(text, x, y);
        y += extent.y;
    }
}

}  // namespace zozere
