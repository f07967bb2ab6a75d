/*
 * Sets the text of every text and barcode box whose name matches.
 */
#include "ReportLayout.h"

void ReportLayout::setText(const QString &name, const QString &text)
{
    for (TextBox &box : band.texts)
        if (box.name == name)
            box.text = text;
    for (BarcodeBox &box : band.barcodes)
        if (box.name == name)
            box.text = text;
}
