#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

// Rows as a CSV file that a spreadsheet set up in Portuguese opens as it
// stands: UTF-8 with its byte-order mark (so accents read right), fields
// separated by semicolons (the comma is the decimal separator there), every
// field in double quotes with its own quotes doubled, lines ended by CR LF.
// A field that a spreadsheet would take as a formula ("=...", "+...",
// "-...", "@...", other than a number) gets a leading apostrophe, which
// keeps it text.
QByteArray PlanilhaCsv(const QVector<QStringList> &linhas);
