/*
 * Converts text to Windows-1252 one UTF-16 unit at a time through encode, and builds on it both
 * the check for lost characters and the MD5 hex digest. A unit with no byte, each half of a
 * surrogate pair included, becomes '?'.
 */
#include "md5.h"

#include <QCryptographicHash>

namespace {

// Bytes 0x80..0x9F of Windows-1252; 0 where the code page leaves the byte to
// the C1 control of the same value.
const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encode(char16_t c)
{
    // Below 0x80 and from 0xA0 to 0xFF, Unicode and the code page agree, so the code unit is the
    // byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        // Example: U+20AC matches kHigh[0] and gives byte 0x80, and U+0081 passes through the
        // empty slot 1. U+0080 gives '?', since slot 0 is taken.
        if (kHigh[i] == c)
            return char(0x80 + i);
        if (kHigh[i] == 0 && c == 0x80 + i)
            return char(c);
    }
    return '?';
}

}  // namespace

QByteArray toWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes.append(encode(c.unicode()));
    return bytes;
}

bool cabeNoCodigoOcidental(const QString &text)
{
    for (QChar c : text)
        if (c != u'?' && encode(c.unicode()) == '?')
            return false;
    return true;
}

QString MD5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(toWindows1252(text), QCryptographicHash::Md5).toHex());
}
