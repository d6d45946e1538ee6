// A printer: at first the window system's default printer; the setup
// dialog chooses another. Print runs a print-out as one print job.
#pragma once

#include "framework/PrintDialog.h"
#include "framework/Printout.h"

class TWindow;

class TPrinter {
public:
    // How the last print job ended.
    enum TError { Ok = 0, Cancelled, NoPrinter, JobFailed };

    TPrinter();
    virtual ~TPrinter() = default;
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The printer setup dialog; the printer changes only on OK.
    virtual void Setup(TWindow* parent);
    // Prints the print-out, after the print dialog when prompt is set; false
    // when the job did not print (Cancelled, or a failure the printer reported).
    virtual bool Print(TWindow* parent, TPrintout& printout, bool prompt);

    // The printer's names, device mode and the error of its last dialog.
    TPrintDialog::TData& GetSetup() { return Data; }
    TError GetError() const { return Error; }

protected:
    // Tells the user why a job failed.
    virtual void ReportError(TWindow* parent) const;

private:
    std::unique_ptr<TPrintDC> MakeJobDC(TWindow* parent, TPrintout& printout, bool prompt);
    bool RunJob(TPrintDC& dc, TPrintout& printout);

    TPrintDialog::TData Data;
    TError Error = Ok;
};
