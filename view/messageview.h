// The modal message dialogs and the please-wait dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "view/wxcompat.h"

namespace zozere {

class MyAnimationCtrl;

// A modal dialog with a picture, a message wrapped at 400 pixels and buttons.
class MessageView : public wxDialog {
public:
    using LayoutFunc = wxSizer* (*)(wxWindow*, bool, bool);
    static constexpr int WRAP_WIDTH = 400;

protected:
    // Builds, wraps and fits; `escapeId` is the button Escape and the close box
    // stand for. `kind` names the dialog in the UI trace ("error", "yesno", ...).
    MessageView(wxWindow* parent, const std::string& title, LayoutFunc layout, const char* picture,
                const std::string& mesaj, int escapeId, int focusId, const char* kind = "info");
    // Centres, focuses and shows modally; returns the id of the button that closed
    // it (escapeId for the close box).
    int run();

private:
    int escapeId_;
    int focusId_;
    const char* kind_;
    std::string mesaj_;
};

class ErrorView final : public MessageView {
public:
    ErrorView(wxWindow* parent, const std::string& mesaj);
};

class InfoView final : public MessageView {
public:
    InfoView(wxWindow* parent, const std::string& mesaj);
};

class YesNoView final : public MessageView {
public:
    YesNoView(wxWindow* parent, const std::string& mesaj);
    bool result = false;
};

class YesNoCancelView final : public MessageView {
public:
    YesNoCancelView(wxWindow* parent, const std::string& mesaj);
    std::optional<bool> result;
};

class OkCancelView final : public MessageView {
public:
    OkCancelView(wxWindow* parent, const std::string& mesaj);
    bool result = false;
};

// Please-wait dialog: built by the constructor, shown by start(), closed by close().
// Cancel, Escape and the close box only call cancelFunc.
class WaitingView final : public wxDialog {
public:
    WaitingView(wxWindow* parent, const std::string& mesaj, const std::vector<wxBitmap>& bitmaps,
                std::function<void()> cancelFunc);
    ~WaitingView() override;

    // Shows modally until close(); shows nothing when close() came first.
    void start();
    // GUI thread only.
    void close();
    // Without a loop of its own (view/bekleme.h): open() shows it over its
    // parent, holding the toolkit's grab as a modal dialog does, until shut().
    void open();
    void shut();
    bool closed() const { return closed_; }

private:
    std::string mesaj_;
    MyAnimationCtrl* animation_ = nullptr;
    bool closed_ = false;
};

}  // namespace zozere
