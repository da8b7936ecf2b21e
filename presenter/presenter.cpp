/*
 * Logs an exception, then shows its text as an error over the view.
 */
#include "presenter/presenter.h"

#include "model/util.h"

namespace zozere {

void Presenter::reportError(IView& view, const std::exception& e)
{
    util::logException(e);
    view.showError(e.what());
}

}  // namespace zozere
