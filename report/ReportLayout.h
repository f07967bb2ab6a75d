#pragma once

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <vector>

// A report layout measured in millimetres from the paper's top left corner:
// the paper and its margins, the columns in which bands are laid (filled
// down first), and one band with its text boxes and lines.

struct TextBox
{
    QString name;
    double left = 0, top = 0, width = 0, height = 0;  // mm, within the band
    QString family;
    double pointSize = 10;
    bool bold = false;
    // Word wrap inside the fixed box: the lines that fit are printed, the
    // rest are not. Without it the text is one line, cut at the box's right edge.
    bool wordWrap = false;
    // With word wrap: a text whose lines do not fit the box is printed
    // smaller, half a point at a time, down to this size (0: never), where
    // what still does not fit is left out.
    double minPointSize = 0;
    // The box's width follows its text (one line, never cut).
    bool autoSize = false;
    // The text printed, set before printing; replaced by the value of the data
    // source's column of this name when there is one.
    QString text;
    QString column;
};

// A Code 128 symbol of a text, drawn as rectangles so that every device
// prints its bars sharp. The box starts at the left quiet zone; its width
// follows the text (the quiet zones of ten modules included).
struct BarcodeBox
{
    // Narrowest bar and bar height a hand scanner reads from a print.
    static constexpr double kMinModule = 0.25, kMinBarHeight = 8;  // mm

    QString name;
    double left = 0, top = 0;  // mm, within the band
    // mm, width of the narrowest bar: 1/75 in, a whole number of dots at
    // 150, 300, 600 and 1200 dpi, so that printers draw every bar alike.
    double module = 25.4 / 75;
    double barHeight = 10;  // mm
    // The text printed centred under the bars, in this font.
    bool humanReadable = false;
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    // As for a text box: the text encoded, replaced by the value of the
    // data source's column of this name when there is one.
    QString text;
    QString column;
};

// A dotted horizontal line.
struct DottedLine
{
    double left = 0, top = 0, length = 0;  // mm, within the band
    double widthPt = 0.75;
};

struct Band
{
    double height = 0;  // mm
    std::vector<TextBox> texts;
    std::vector<DottedLine> lines;
    std::vector<BarcodeBox> barcodes;
    // Printed this many times in a row for each row of the data source.
    int copies = 1;
};

struct ReportLayout
{
    // The paper's width and height in millimetres: Letter unless set.
    QSizeF paper{215.9, 279.4};
    QMarginsF margins;  // mm: left, top, right, bottom
    // Left edge of each column from the paper's left edge, and its width.
    std::vector<double> columnLeft{0};
    double columnWidth = 0;
    Band band;
    // Without a data source the band is printed once; with one, once per row.

    QSizeF paperSize() const { return paper; }
    // Sets the text of every box (text or barcode) of that name.
    void setText(const QString &name, const QString &text);
};
