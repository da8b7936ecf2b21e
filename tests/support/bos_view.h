// A fake view that does nothing: message boxes answer No or Cancel, the
// please-wait dialog returns at once, and there is no window. A fake of a
// program's own view interface derives from BosView<ThatInterface> and
// overrides what its test looks at.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "presenter/iview.h"

namespace zozere::test {

template <class V = IView>
class BosView : public V {
public:
    void start() override {}
    void stop() override {}
    void showError(const std::string&) override {}
    void showInfo(const std::string&) override {}
    bool showYesNo(const std::string&) override { return false; }
    std::optional<bool> showYesNoCancel(const std::string&) override { return std::nullopt; }
    bool showOkCancel(const std::string&) override { return false; }
    void showWait(const std::string&, std::function<void()>) override {}
    void hideWait() override {}
    wxWindow* window() override { return nullptr; }
};

}  // namespace zozere::test
