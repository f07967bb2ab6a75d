// Cutting the short number typed in the routing window.

#include "routing/Split.h"

#include <QtTest>

// Table-driven test: each row gives a delimiter, a text and the exact list Split must return.
class TestSplit : public QObject
{
    Q_OBJECT

private slots:
    // Taken together, the rows set these rules. One delimiter at the very end adds no empty last
    // piece, but empty pieces elsewhere are kept. Empty text gives an empty list. An empty
    // delimiter returns the whole text as one piece.
    void cuts_data()
    {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        const QString slash = QStringLiteral("/");
        QTest::newRow("number and year") << slash << "000060/2003" << QStringList{"000060", "2003"};
        QTest::newRow("trailing delimiter dropped") << slash << "000060/2003/" << QStringList{"000060", "2003"};
        QTest::newRow("empty first piece kept") << slash << "/2003" << QStringList{"", "2003"};
        QTest::newRow("number only") << slash << "000060/" << QStringList{"000060"};
        QTest::newRow("no delimiter") << slash << "000060" << QStringList{"000060"};
        QTest::newRow("empty piece between delimiters") << slash << "1//2" << QStringList{"1", "", "2"};
        QTest::newRow("delimiter alone") << slash << "/" << QStringList{""};
        // Only the final empty piece is dropped: "1//" gives "1" and "", not just "1".
        QTest::newRow("two trailing delimiters") << slash << "1//" << QStringList{"1", ""};
        QTest::newRow("empty text") << slash << "" << QStringList{};
        QTest::newRow("empty delimiter") << ""
                                         << "000060/2003" << QStringList{"000060/2003"};
        QTest::newRow("empty delimiter and text") << ""
                                                  << "" << QStringList{};
        QTest::newRow("long delimiter") << "--"
                                        << "ab--cd--" << QStringList{"ab", "cd"};
        QTest::newRow("long delimiter cut short at the end") << "--"
                                                             << "ab--cd-" << QStringList{"ab", "cd-"};
        // A delimiter longer than the text can never match, so the text comes back whole.
        QTest::newRow("long delimiter longer than the rest") << "abc"
                                                             << "xab" << QStringList{"xab"};
        // Matching resumes right after each match. In "a---b" the first "--" covers indexes 1 and
        // 2, which leaves "-b" as the second piece.
        QTest::newRow("long delimiter, overlapping runs") << "--"
                                                          << "a---b" << QStringList{"a", "-b"};
    }
    void cuts()
    {
        QFETCH(QString, delimiter);
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QCOMPARE(Split(delimiter, text), pieces);
    }
};

// No QApplication object is created, as Split is called on plain strings only.
QTEST_APPLESS_MAIN(TestSplit)
#include "tst_split.moc"
