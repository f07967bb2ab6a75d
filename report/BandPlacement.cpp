/*
 * Maps a band's index to its page, column, row and position, and counts pages, all from how many
 * bands of the layout's height fit between the margins times the number of columns.
 */
#include "BandPlacement.h"

#include "ReportLayout.h"

#include <cmath>

int bandsPerColumn(const ReportLayout &layout)
{
    const double room = layout.paperSize().height() - layout.margins.top() - layout.margins.bottom();
    // A band that ends exactly on the bottom margin still fits, whatever the rounding.
    const int n = int(std::floor(room / layout.band.height + 1e-9));
    return n < 1 ? 1 : n;
}

int bandsPerPage(const ReportLayout &layout)
{
    return bandsPerColumn(layout) * int(layout.columnLeft.size());
}

BandPlace placeBand(const ReportLayout &layout, int band)
{
    const int perColumn = bandsPerColumn(layout);
    const int perPage = bandsPerPage(layout);
    BandPlace place;
    // With 5 bands per column and 2 columns, band 13 falls on page 1 (13/10), column 0 (3/5) and
    // row 3.
    place.page = band / perPage;
    const int onPage = band % perPage;
    place.column = onPage / perColumn;
    place.row = onPage % perColumn;
    place.topLeft = QPointF(layout.columnLeft.at(size_t(place.column)),
                            layout.margins.top() + place.row * layout.band.height);
    return place;
}

int pagesFor(const ReportLayout &layout, int bands)
{
    const int perPage = bandsPerPage(layout);
    return (bands + perPage - 1) / perPage;
}
