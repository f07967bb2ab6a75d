#pragma once

#include <QRectF>
#include <QString>
#include <vector>

// A Code 128 symbol as libzint lays it out, measured in modules (the width
// of the narrowest bar) from the symbol's top left corner: its bars, and its
// width with a quiet zone of kQuietZoneModules on each side.
struct Code128Symbol
{
    static constexpr int kQuietZoneModules = 10;
    std::vector<QRectF> bars;
    double width = 0;
};

// Encodes a text with bars of the given height in modules; throws
// ReportError with libzint's reason when the text cannot be encoded.
Code128Symbol encodeCode128(const QString &text, double barHeightModules);
