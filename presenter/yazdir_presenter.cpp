#include "presenter/yazdir_presenter.h"

#include <thread>

#include "model/log.h"
#include "model/util.h"
#include "view/yazdir_view.h"

namespace zozere {

YazdirPresenter::YazdirPresenter(Presenter* parent, PrintJob& pJob, const std::string& aciklama)
    : YazdirPresenter(parent, std::make_unique<YazdirView>(parent ? parent->window() : nullptr), pJob, aciklama)
{
}

YazdirPresenter::YazdirPresenter(Presenter* parent, std::unique_ptr<IYazdirView> view, PrintJob& pJob,
                                 const std::string& aciklama)
    : Presenter(parent), view_(std::move(view))
{
    run(pJob, aciklama);
}

void YazdirPresenter::run(PrintJob& pJob, const std::string& aciklama)
{
    pJob_ = &pJob;
    // The worker is joined on every way out, so the job outlives it.
    std::jthread worker([this, &pJob] { yazdir(pJob); });
    view_->showWait(aciklama, [this] { aramaIptal(); });
}

void YazdirPresenter::aramaIptal() noexcept
{
    devam_ = false;
    // Lets a job that is retrying a byte give up after that try.
    if (PrintJob* job = pJob_.load())
        job->cancel();
}

void YazdirPresenter::yazdir(PrintJob& pJob) noexcept
{
    setThreadName("YazdirThread");
    try {
        while (pJob.step()) {
            if (!devam_) {
                logInfo("Yazdırma iptal edildi");
                break;
            }
        }
    } catch (const std::exception& e) {
        util::logException(e, "Yazdırma hatası");
        error_ = e.what();
    } catch (...) {
        logError("Yazdırma hatası");
        error_ = _("Printer Error");
    }
    // The end hook runs on success, failure and cancel; it gives the port back.
    pJob.close();
    view_->hideWait();
}

}  // namespace zozere
