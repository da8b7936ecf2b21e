/*
 * Runs an event handler's body so that nothing escapes. A std::exception's text is shown over
 * parent; any other exception, or a failure to show the error, is only logged.
 */
#include "interactor/interactor.h"

#include "model/log.h"
#include "view/util.h"

namespace zozere::interactor {

void guarded(wxWindow* parent, const std::function<void()>& body) noexcept
{
    try {
        body();
    } catch (const std::exception& e) {
        try {
            view::showException(parent, e);
        } catch (...) {
            logError("Hata gösterilemedi");
        }
    } catch (...) {
        logError("Olay işleyicisinde bilinmeyen hata");
    }
}

}  // namespace zozere::interactor
