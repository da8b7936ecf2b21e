// A print job: a resumable sequence of output steps made by a printer.
#pragma once

namespace zozere {

class PrintJob {
public:
    virtual ~PrintJob() = default;
    // Runs the start hook before the first step, then the next output step.
    // Returns false once every step has run. Throws ZozereException on failure.
    virtual bool step() = 0;
    // Ends the job: runs the end hook exactly once, on success, failure and cancel
    // alike, and gives back a direct port. Safe to call more than once; never throws.
    virtual void close() noexcept = 0;
    // Asks the job to stop before its next step (any thread); the next step then
    // closes the job and returns false.
    virtual void cancel() noexcept {}
};

}  // namespace zozere
