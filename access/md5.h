#pragma once

#include <QByteArray>
#include <QString>

// The text in the workstation's Western 8-bit code page (Windows-1252), one
// byte per character; a character outside it becomes '?'.
QByteArray toWindows1252(const QString &text);

// Whether every character of the text is in that code page, so that no two
// different texts give the same bytes.
bool cabeNoCodigoOcidental(const QString &text);

// MD5 digest (RFC 1321) of the text's bytes in that code page, as 32
// lower-case hexadecimal digits. The text is taken exactly as typed.
QString MD5Hex(const QString &text);
