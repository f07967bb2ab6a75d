#pragma once

#include <QPointF>

struct ReportLayout;

// Where band k (counted from 0) of a report falls: bands fill a column from
// the top margin down, then the next column to the right, then the next page.
struct BandPlace
{
    int page = 0, column = 0, row = 0;  // from 0
    QPointF topLeft;                    // mm from the paper's top left corner
};

// How many bands of the layout's height fit between the top and bottom margins.
int bandsPerColumn(const ReportLayout &layout);
int bandsPerPage(const ReportLayout &layout);
BandPlace placeBand(const ReportLayout &layout, int band);
// Pages needed for that many bands; none for none.
int pagesFor(const ReportLayout &layout, int bands);
