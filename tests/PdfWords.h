#pragma once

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

// The size in points of the first page, as pdfinfo reads it.
QSizeF pdfPageSize(const QString &fileName);
