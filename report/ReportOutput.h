#pragma once

#include "data/Errors.h"

#include <QString>
#include <functional>

class QPrinter;
class ReportRenderer;

// A report that could not be written; the message is the user's.
class ReportError : public AppError
{
public:
    using AppError::AppError;
};

// Pages first to last, counted from 0, both included.
struct PageRange
{
    int first = 0, last = -1;
};

// Called after each page with the pages done and the pages asked for;
// answering false stops the output.
using Progress = std::function<bool(int done, int total)>;

// Writes the pages to a PDF file on Letter paper, or whatever paper the
// layout names. Returns false when stopped, and then removes the unfinished
// file; throws ReportError when the file cannot be written.
bool writePdf(const ReportRenderer &report, const QString &fileName, PageRange range, const Progress &progress = {});

// Prints the pages on a printer set up by the print dialog: its paper is set
// to the layout's and its origin to the paper's corner. Returns false when
// stopped (the print job is then aborted); throws ReportError when the
// printer cannot be started.
bool printPages(const ReportRenderer &report, QPrinter &printer, PageRange range, const Progress &progress = {});

// Sets a printer to the layout's paper, portrait, drawing from the paper's corner.
void setUpPrinter(const ReportRenderer &report, QPrinter &printer);
