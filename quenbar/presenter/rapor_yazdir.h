// Runs a print job behind the print-progress dialog and raises its failure.
#pragma once

#include <string>

#include "model/printjob.h"
#include "presenter/presenter.h"
#include "presenter/yazdir_presenter.h"

namespace zozere::quenbar {

// ZozereException with the job's failure text; PrinterException for no job.
void isiYazdir(Presenter* parent, PrintJob* job, const std::string& aciklama, YazdirPresenter::Kind kind);

}  // namespace zozere::quenbar
