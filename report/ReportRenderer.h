#pragma once

#include "Code128.h"
#include "ReportLayout.h"

#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QVector>
#include <vector>

class QAbstractItemModel;
class QPainter;

// Paints the pages of a layout, with its band once or once per row of a data
// source (its text boxes taking their values from the columns they name).
// Every device (screen, printer, PDF) gets the same drawing in millimetres,
// converted by the device's own resolution, so positions and line breaks
// agree on all of them. Pages are painted on demand: nothing of a page is
// kept once it has been painted.
class ReportRenderer
{
public:
    // Without a data source the band is printed once. The data source must
    // outlive the renderer; a box naming a column it lacks, and a barcode
    // whose bars are narrower or shorter than a scanner reads, throw
    // UsageError.
    explicit ReportRenderer(ReportLayout layout, const QAbstractItemModel *data = nullptr);

    const ReportLayout &layout() const { return m_layout; }
    const QAbstractItemModel *data() const { return m_data; }
    int bandCount() const;
    int pageCount() const;

    // Paints page `page` (from 0) on a painter whose device has its origin
    // at the paper's top left corner.
    void paintPage(QPainter &painter, int page) const;

private:
    // A text box's font on the device being painted, and the last text
    // shaped in it, kept for the next copies of the same row.
    struct BoxFont
    {
        QFont font;
        int row;
        QString text;
        QList<QGlyphRun> glyphs;
        double width;
    };
    // A barcode box's symbol on the page being painted, in the painter's
    // units, kept for the next copies of the same row.
    struct BoxSymbol
    {
        QFont font;
        int row;
        QString text;
        QVector<QRectF> bars;
        double width;
    };
    void paintBand(QPainter &painter, std::vector<BoxFont> &fonts, std::vector<BoxSymbol> &symbols,
                   const QPointF &topLeft, int row) const;
    void paintBarcodes(QPainter &painter, std::vector<BoxSymbol> &symbols, const QPointF &origin, int row) const;
    int columnNamed(const QString &name) const;
    QString valueOf(int column, const QString &text, int row) const;

    ReportLayout m_layout;
    const QAbstractItemModel *m_data;
    std::vector<int> m_columnOfBox;      // data source column of each text box, or -1
    std::vector<int> m_columnOfBarcode;  // the same for each barcode box
};
