#pragma once

#include <QImage>
#include <QList>
#include <QStringList>

// The barcodes an independent reader (zbarimg, of zbar-tools) finds in each
// picture, as "TYPE:data" (e.g. "CODE-128:000123/2005"), every symbology
// enabled; one list per picture, in their order. Fails the running test when
// zbarimg cannot be run. zbarimg reports a symbol found twice in one picture once.
QList<QStringList> codigosLidos(const QList<QImage> &figuras);
