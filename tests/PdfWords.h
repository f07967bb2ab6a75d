#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

// A word of a PDF file as poppler's pdftotext finds it, its box in
// millimetres from the page's top left corner.
struct PdfWord
{
    int page = 0;  // from 0
    QString text;
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The words of every page, in reading order; fails the running test when
// pdftotext cannot read the file.
QVector<PdfWord> pdfWords(const QString &fileName);

// The word of a page whose box's top left corner lies within the tolerance
// (millimetres) of a point, or null.
const PdfWord *pdfWordAt(const QVector<PdfWord> &words, int page, const QPointF &topLeft, double tolerance = 0.2);

// The size in points of the first page, as pdfinfo reads it.
QSizeF pdfPageSize(const QString &fileName);

// A page (from 0) rendered by pdftoppm at a resolution in dots per inch;
// fails the running test when it cannot be rendered.
QImage pdfPage(const QString &fileName, int page, double dpi);

// The box of the dark pixels of a picture, in millimetres; empty when none.
QRectF inkBox(const QImage &picture, double dpi);
