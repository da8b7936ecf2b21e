#include "presenter/yazdir_presenter.h"

#include <thread>

#include "model/log.h"
#include "model/util.h"
#include "presenter/uitrace.h"

namespace zozere {

const char* YazdirPresenter::kindName(Kind kind) noexcept
{
    switch (kind) {
    case Kind::Summary: return "summary";
    case Kind::Detail: return "detail";
    case Kind::Trial: return "trial";
    case Kind::Ticket: break;
    }
    return "ticket";
}

YazdirPresenter::YazdirPresenter(Presenter* parent, PrintJob& pJob, const std::string& aciklama, Kind kind)
    : YazdirPresenter(parent, std::unique_ptr<IYazdirView>(YazdirViewFactory::make(parent ? parent->window() : nullptr)),
                      pJob, aciklama, kind)
{
}

YazdirPresenter::YazdirPresenter(Presenter* parent, std::unique_ptr<IYazdirView> view, PrintJob& pJob,
                                 const std::string& aciklama, Kind kind)
    : Presenter(parent), view_(std::move(view))
{
    run(pJob, aciklama, kind);
}

void YazdirPresenter::run(PrintJob& pJob, const std::string& aciklama, Kind kind)
{
    pJob_ = &pJob;
    uitrace::write("print", {{"kind", kindName(kind)}, {"state", "started"}});
    {
        // The worker is joined on every way out, so the job outlives it.
        std::jthread worker([this, &pJob] { yazdir(pJob); });
        view_->showWait(aciklama, [this] { aramaIptal(); });
    }
    // A Cancel that came after the last step stopped nothing: the job is done.
    const char* state = !error_.empty() ? "failed" : tamam_ ? "done" : "cancelled";
    uitrace::write("print", {{"kind", kindName(kind)}, {"state", state}});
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
        bool adim = true;
        while ((adim = pJob.step())) {
            if (!devam_) {
                logInfo("Yazdırma iptal edildi");
                break;
            }
        }
        tamam_ = !adim;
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
