// Answers modal dialogs in tests: each action runs inside the next dialog's
// modal loop, once it has opened.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include <wx/modalhook.h>

#include "view/wxcompat.h"

namespace zozere::test {

class DialogDriver : public wxModalDialogHook {
public:
    using Action = std::function<void(wxDialog&)>;

    DialogDriver() { Register(); }
    ~DialogDriver() override { Unregister(); }

    // Queues an action for the next dialog that opens.
    void then(Action action) { actions_.push_back(std::move(action)); }
    int opened() const { return opened_; }
    std::size_t pending() const { return actions_.size(); }
    // Title and message of the last dialog that opened.
    std::string lastTitle, lastMessage;

    static void click(wxDialog& d, int buttonId);
    static void escape(wxDialog& d);
    static void closeBox(wxDialog& d);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<Action> actions_;
    int opened_ = 0;
};

// Runs the GUI event loop until `done` holds or `ms` have passed.
bool runUntil(const std::function<bool()>& done, int ms = 5000);

}  // namespace zozere::test
