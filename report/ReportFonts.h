#pragma once

#include <QString>

// The family that prints a layout's font: the family itself where it is
// installed, else a metric-compatible one (same glyph widths, so the same
// line breaks): Liberation Sans for Arial, Liberation Mono for Courier.
QString printFamily(const QString &family);
