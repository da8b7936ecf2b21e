// Runs one print job on a worker thread behind the please-wait dialog.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "model/printjob.h"
#include "model/translation.h"
#include "presenter/presenter.h"
#include "presenter/viewfactory.h"

namespace zozere {

// The print-progress view: not a window, it owns the please-wait dialog. The
// presenter owns it and deletes it when the job has ended.
class IYazdirView {
public:
    virtual ~IYazdirView() = default;
    // Shows the please-wait dialog modally; returns when it has been hidden.
    virtual void showWait(const std::string& mesaj, std::function<void()> cancelFunc) = 0;
    // From any thread: the dialog closes (also when it has not opened yet).
    virtual void hideWait() = 0;
};

// Makes the view over the parent window; installed by the view layer
// (view::installSharedViews), by fakes in tests.
using YazdirViewFactory = ViewFactory<IYazdirView, wxWindow*>;

class YazdirPresenter : public Presenter {
public:
    static constexpr const char* FIS_MESAJ = N_("Printing ticket. Please wait...");
    static constexpr const char* RAPOR_MESAJ = N_("Printing report. Please wait ...");

    // What is printed, as the UI trace's `print` event names it.
    enum class Kind { Ticket, Summary, Detail, Trial };
    static const char* kindName(Kind kind) noexcept;

    // Returns when the job has ended, failed or been cancelled; then read error().
    YazdirPresenter(Presenter* parent, PrintJob& pJob, const std::string& aciklama, Kind kind = Kind::Ticket);
    // The same with a given view.
    YazdirPresenter(Presenter* parent, std::unique_ptr<IYazdirView> view, PrintJob& pJob,
                    const std::string& aciklama, Kind kind = Kind::Ticket);

    // Empty when the job ended or was cancelled, else the failure's text.
    const std::string& error() const noexcept { return error_; }
    // Cancel stopped the job before its last step.
    bool cancelled() const noexcept { return error_.empty() && !tamam_; }

    // Cancel of the dialog: the job stops after the step that is running.
    void aramaIptal() noexcept;
    wxWindow* window() const override { return parentWindow(); }

private:
    void run(PrintJob& pJob, const std::string& aciklama, Kind kind);
    void yazdir(PrintJob& pJob) noexcept;

    std::unique_ptr<IYazdirView> view_;
    std::string error_;
    std::atomic<bool> devam_{true};
    bool tamam_ = false;  // every step ran; set by the worker before it hides the dialog
    std::atomic<PrintJob*> pJob_{nullptr};
};

}  // namespace zozere
