#include "dalmora/presenter/kur_presenter.h"

#include "model/log.h"

namespace zozere {

// Until the wizard is built, setup reports itself as not finished.
KurPresenter::KurPresenter() { logInfo("KurPresenter: kurulum sihirbazı yok"); }

KurPresenter::~KurPresenter() = default;

}  // namespace zozere
