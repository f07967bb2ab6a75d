#pragma once

#include <QStringList>

// Cuts a text at each occurrence of the delimiter, scanning from the left.
// Empty pieces between delimiters are kept; an empty last piece is dropped,
// so "000060/2003/" gives 000060 and 2003, and "/2003" gives an empty piece
// and 2003. An empty text gives no piece; an empty delimiter gives the
// whole text as the only piece.
QStringList Split(const QString &delimitador, const QString &texto);
