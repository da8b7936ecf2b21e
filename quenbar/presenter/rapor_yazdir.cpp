/*
 * Runs a print job through YazdirPresenter and turns any non-empty error text it leaves into a
 * ZozereException; a null job throws PrinterException before anything is shown.
 */
#include "quenbar/presenter/rapor_yazdir.h"

#include "model/zozereexception.h"

namespace zozere::quenbar {

void isiYazdir(Presenter* parent, PrintJob* job, const std::string& aciklama, YazdirPresenter::Kind kind)
{
    if (!job)
        throw PrinterException();
    YazdirPresenter p(parent, *job, aciklama, kind);
    if (!p.error().empty())
        throw ZozereException(p.error());
}

}  // namespace zozere::quenbar
