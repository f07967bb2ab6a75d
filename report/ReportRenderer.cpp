#include "ReportRenderer.h"

#include "BandPlacement.h"
#include "ReportFonts.h"

#include "data/Errors.h"

#include <QAbstractItemModel>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace {

// The painter's unit: a hundredth of a millimetre, fine enough that fonts are
// laid out at a size where no device's rounding shows.
constexpr double kUnitsPerMm = 100.0;

double units(double mm)
{
    return mm * kUnitsPerMm;
}

QFont deviceFont(const QString &family, double pointSize, bool bold, const QPaintDevice *device)
{
    QFont font(printFamily(family));
    font.setBold(bold);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::NoFontMerging));
    // The device turns points into its pixels by its own resolution; the
    // painter's scale then makes those pixels hundredths of a millimetre.
    font.setPointSizeF(pointSize * (25.4 / 72.0) * kUnitsPerMm * 72.0 / device->logicalDpiY());
    return font;
}

// Lays the text out in lines of the box's width; returns their height.
double layOut(QTextLayout &layout, double width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// Word-wrapped text inside its box, at the box's size or as much smaller as
// it takes to fit (not below minPointSize): the lines that end above the
// box's bottom are drawn; the first one that would not is dropped with all below it.
void drawWrapped(QPainter &painter, const QString &text, const QFont &font, const QRectF &box, double pointSize,
                 double minPointSize)
{
    // The font's size is in the painter's units: the box's points scale alike.
    const double scale = font.pointSizeF() / pointSize;
    QFont sized = font;
    for (double pt = pointSize - 0.5; minPointSize > 0 && pt >= minPointSize - 1e-6; pt -= 0.5) {
        QTextLayout trial(text, sized, painter.device());
        if (layOut(trial, box.width()) <= box.height() + 1e-6)
            break;
        sized.setPointSizeF(pt * scale);
    }
    QTextLayout layout(text, sized, painter.device());
    layOut(layout, box.width());
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (line.y() + line.height() > box.height() + 1e-6)
            break;
        line.draw(&painter, box.topLeft());
    }
}

}  // namespace

ReportRenderer::ReportRenderer(ReportLayout layout, const QAbstractItemModel *data)
    : m_layout(std::move(layout)), m_data(data)
{
    for (const TextBox &box : m_layout.band.texts)
        m_columnOfBox.push_back(columnNamed(box.column));
    for (const BarcodeBox &box : m_layout.band.barcodes) {
        if (box.module < BarcodeBox::kMinModule - 1e-9 || box.barHeight < BarcodeBox::kMinBarHeight - 1e-9)
            throw UsageError(
                QStringLiteral("the barcode %1 has bars narrower than 0.25 mm or shorter than 8 mm").arg(box.name));
        m_columnOfBarcode.push_back(columnNamed(box.column));
    }
}

int ReportRenderer::columnNamed(const QString &name) const
{
    if (!m_data || name.isEmpty())
        return -1;
    for (int c = 0; c < m_data->columnCount(); ++c)
        if (m_data->headerData(c, Qt::Horizontal).toString() == name)
            return c;
    throw UsageError(QStringLiteral("the data source has no column ") + name);
}

int ReportRenderer::bandCount() const
{
    return m_data ? m_data->rowCount() * m_layout.band.copies : 1;
}

int ReportRenderer::pageCount() const
{
    return pagesFor(m_layout, bandCount());
}

QString ReportRenderer::valueOf(int column, const QString &text, int row) const
{
    if (column < 0)
        return text;
    return m_data->data(m_data->index(row, column)).toString();
}

void ReportRenderer::paintPage(QPainter &painter, int page) const
{
    const int perPage = bandsPerPage(m_layout);
    const int first = page * perPage;
    const int end = std::min(bandCount(), first + perPage);
    const QPaintDevice *device = painter.device();

    std::vector<BoxFont> fonts;
    for (const TextBox &box : m_layout.band.texts)
        fonts.push_back({deviceFont(box.family, box.pointSize, box.bold, device), -1, {}, {}, 0});
    std::vector<BoxSymbol> symbols;
    for (const BarcodeBox &box : m_layout.band.barcodes)
        symbols.push_back({deviceFont(box.family, box.pointSize, false, device), -1, {}, {}, 0});

    painter.save();
    painter.scale(device->logicalDpiX() / 25.4 / kUnitsPerMm, device->logicalDpiY() / 25.4 / kUnitsPerMm);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (int band = first; band < end; ++band)
        paintBand(painter, fonts, symbols, placeBand(m_layout, band).topLeft, band / m_layout.band.copies);
    painter.restore();
}

void ReportRenderer::paintBand(QPainter &painter, std::vector<BoxFont> &fonts, std::vector<BoxSymbol> &symbols,
                               const QPointF &topLeft, int row) const
{
    const QPointF origin(units(topLeft.x()), units(topLeft.y()));
    for (size_t i = 0; i < m_layout.band.texts.size(); ++i) {
        const TextBox &box = m_layout.band.texts[i];
        const QString text = valueOf(m_columnOfBox[i], box.text, row);
        if (text.isEmpty())
            continue;
        BoxFont &shaped = fonts[i];
        const QRectF rect(origin + QPointF(units(box.left), units(box.top)),
                          QSizeF(units(box.width), units(box.height)));
        if (box.wordWrap && !box.autoSize) {
            drawWrapped(painter, text, shaped.font, rect, box.pointSize, box.minPointSize);
            continue;
        }
        // A row's text is shaped once for all the copies of its band.
        if (shaped.row != row || shaped.text != text) {
            QTextLayout layout(text, shaped.font, painter.device());
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            shaped.row = row;
            shaped.text = text;
            shaped.width = line.naturalTextWidth();
            shaped.glyphs = layout.glyphRuns();
        }
        // A fixed box cuts its one line at its right edge.
        const bool cut = !box.autoSize && shaped.width > rect.width() + 1.0;
        if (cut) {
            painter.save();
            painter.setClipRect(QRectF(rect.left(), rect.top() - rect.height(), rect.width(), rect.height() * 3));
        }
        for (const QGlyphRun &run : shaped.glyphs)
            painter.drawGlyphRun(rect.topLeft(), run);
        if (cut)
            painter.restore();
    }
    for (const DottedLine &line : m_layout.band.lines) {
        QPen pen(Qt::black, units(line.widthPt * 25.4 / 72.0), Qt::DotLine, Qt::FlatCap);
        painter.save();
        painter.setPen(pen);
        const QPointF from = origin + QPointF(units(line.left), units(line.top));
        painter.drawLine(from, from + QPointF(units(line.length), 0));
        painter.restore();
    }
    paintBarcodes(painter, symbols, origin, row);
}

void ReportRenderer::paintBarcodes(QPainter &painter, std::vector<BoxSymbol> &symbols, const QPointF &origin,
                                   int row) const
{
    for (size_t i = 0; i < m_layout.band.barcodes.size(); ++i) {
        const BarcodeBox &box = m_layout.band.barcodes[i];
        const QString text = valueOf(m_columnOfBarcode[i], box.text, row);
        if (text.isEmpty())
            continue;
        BoxSymbol &symbol = symbols[i];
        // A row's symbol is encoded once for all the copies of its band.
        if (symbol.row != row || symbol.text != text) {
            const Code128Symbol encoded = encodeCode128(text, box.barHeight / box.module);
            const double module = units(box.module);
            symbol.row = row;
            symbol.text = text;
            symbol.width = encoded.width * module;
            symbol.bars.clear();
            for (const QRectF &bar : encoded.bars)
                symbol.bars.push_back(
                    QRectF(bar.x() * module, bar.y() * module, bar.width() * module, bar.height() * module));
        }
        const QPointF at = origin + QPointF(units(box.left), units(box.top));
        painter.save();
        painter.translate(at);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRects(symbol.bars.constData(), int(symbol.bars.size()));
        if (box.humanReadable) {
            // Centred under the bars, a tenth of the bars' height below them.
            painter.setPen(Qt::black);
            painter.setFont(symbol.font);
            const double top = units(box.barHeight * 1.1);
            painter.drawText(QRectF(0, top, symbol.width, units(box.pointSize * 25.4 / 72.0 * 2)),
                             Qt::AlignHCenter | Qt::AlignTop, text);
        }
        painter.restore();
    }
}
