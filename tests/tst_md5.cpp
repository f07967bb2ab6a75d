/*
 * Checks MD5Hex against the RFC 1321 suite and against text whose case and trailing blank must
 * stay as typed. It also checks that toWindows1252 gives one byte per character, with '?' for any
 * character outside the page, and that cabeNoCodigoOcidental tells whether a text fits the page.
 * westernCodePage ties the two together: the digest of é is the MD5 of its single Windows-1252
 * byte, not of its UTF-8 bytes.
 */
#include "access/md5.h"

#include <QtTest>

class TestMd5 : public QObject
{
    Q_OBJECT

private slots:
    void digests_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        // RFC 1321 test suite.
        QTest::newRow("empty") << ""
                               << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("abc") << "abc"
                             << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("message digest") << "message digest"
                                        << "f96b697d7cb7938d525a2f31aaf161d0";
        // Case and blanks are kept as typed.
        QTest::newRow("upper case") << "ABC"
                                    << "902fbdd2b1df0c4f70b4a5d23525e932";
        // A trailing blank gives a different digest from "abc", so MD5Hex must hash the text
        // untrimmed.
        QTest::newRow("trailing blank") << "abc "
                                        << "28a53e303da9f5742476fd6b62434540";
    }
    void digests()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(MD5Hex(text), digest);
    }

    void westernCodePage()
    {
        // One byte per character: é is 0xE9, € is 0x80, a character outside the page is '?'.
        QCOMPARE(toWindows1252(QString::fromUtf8("josé")), QByteArray("jos\xe9"));
        QCOMPARE(toWindows1252(QString::fromUtf8("€‚Ÿ")), QByteArray("\x80\x82\x9f"));
        // A character with no byte in the page becomes one '?', not one per UTF-8 byte.
        QCOMPARE(toWindows1252(QString::fromUtf8("中")), QByteArray("?"));
        QCOMPARE(MD5Hex(QString::fromUtf8("é")),
                 QString::fromLatin1(QCryptographicHash::hash("\xe9", QCryptographicHash::Md5).toHex()));
    }

    void textsThatFitTheCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("accented letters and the euro") << QString::fromUtf8("Ação€é1") << true;
        // Typed question marks count as fitting, so a '?' in the converted bytes cannot alone mean
        // that a character was lost.
        QTest::newRow("question marks") << QStringLiteral("??????") << true;
        QTest::newRow("Cyrillic") << QString::fromUtf8("ЖЖЖЖЖЖ") << false;
        QTest::newRow("one character outside among others") << QString::fromUtf8("senha中") << false;
    }
    void textsThatFitTheCodePage()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QCOMPARE(cabeNoCodigoOcidental(text), fits);
    }
};

// QTEST_APPLESS_MAIN is enough here: every test works on strings and needs no application object.
QTEST_APPLESS_MAIN(TestMd5)
#include "tst_md5.moc"
