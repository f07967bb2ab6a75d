/*
 * Checks the formatting of dossier numbers: the full form built from a unit code, a six-digit
 * sequence and a year with two check digits, the number stored for unit and sequence, the short
 * form, and the errors raised on input that cannot be weighed. The data rows aim at the two
 * remainder cases of the check-digit weighting and at the ends of each range. A few rows were
 * computed by hand. Each expected full form is compared with the formatter's text, and its last
 * two characters with the check digits computed on their own.
 */
#include "data/Errors.h"
#include "dossier/NumeroProcesso.h"

#include <QtTest>

class TestNumero : public QObject
{
    Q_OBJECT

private slots:
    // Going by their expected digits, the named rows show that remainder 0 yields digit 1 and
    // remainder 1 yields digit 0, in either position.
    void fullForm_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("expected");
        // The worked example and its neighbours with remainders 0 and 1.
        QTest::newRow("second remainder 1") << "54321" << 123 << "2005"
                                            << "54321.000123/2005-60";
        QTest::newRow("first remainder 0") << "54321" << 4 << "2005"
                                           << "54321.000004/2005-15";
        QTest::newRow("both remainders 0") << "54321" << 36 << "2005"
                                           << "54321.000036/2005-11";
        QTest::newRow("both remainders 1") << "54321" << 38 << "2005"
                                           << "54321.000038/2005-00";
        QTest::newRow("sequence 0") << "54321" << 0 << "2005"
                                    << "54321.000000/2005-29";
        QTest::newRow("largest sequence") << "54321" << 999999 << "2005"
                                          << "54321.999999/2005-57";
        QTest::newRow("smallest unit") << "10000" << 1 << "2010"
                                       << "10000.000001/2010-98";
        // Computed by hand: B = 234560000602003, S1 = 2·3+3·0+4·0+5·2+6·0+7·6+8·0+9·0+10·0+11·0
        // +12·6+13·5+14·4+15·3+16·2 = 328, 328 mod 11 = 9 → 2; then "2345600006020032"
        // weighted 2..17 gives S2 = 2·2+3·3+4·0+5·0+6·2+7·0+8·6+9·0+10·0+11·0+12·0+13·6
        // +14·5+15·4+16·3+17·2 = 363, 363 mod 11 = 0 → 1.
        QTest::newRow("by hand 23456/60/2003") << "23456" << 60 << "2003"
                                               << "23456.000060/2003-21";
        // B = 999999999992024: S1 = 2·4+3·2+4·0+5·2 + 9·(6+7+…+16) = 24 + 9·121 = 1113,
        // 1113 mod 11 = 2 → 9; S2 = 2·9+3·4+4·2+5·0+6·2 + 9·(7+…+17) = 50 + 1188 = 1238,
        // 1238 mod 11 = 6 → 5.
        QTest::newRow("by hand 99999/999999/2024") << "99999" << 999999 << "2024"
                                                   << "99999.999999/2024-95";
    }
    // CalculaDV takes the unit as an int, so the text column is converted with toInt. Its two
    // digits must equal the tail of the full form.
    void fullForm()
    {
        QFETCH(QString, unit);
        QFETCH(int, sequence);
        QFETCH(QString, year);
        QFETCH(QString, expected);
        const QString full = FormataNumeroProcesso(unit, sequence, year);
        QCOMPARE(full, expected);
        // Five unit digits, a dot, six sequence digits, a slash, four year digits, a dash and two
        // check digits: 5+1+6+1+4+1+2 = 20.
        QCOMPARE(full.size(), 20);
        QCOMPARE(CalculaDV(unit.toInt(), sequence, year), expected.right(2));
    }

    void storedAndShortForms()
    {
        // The stored number is the unit followed by six sequence digits, so 54321 with 123 gives
        // 54321·10^6 + 123 = 54321000123.
        QCOMPARE(NumeroArmazenado(54321, 123), 54321000123.0);
        QCOMPARE(NumeroCurto(123, 2005), QStringLiteral("000123/2005"));
        // Splitting it back must give parts that re-format to the worked example's full form.
        const PartesNumero parts = PartesDoNumeroArmazenado(54321000123.0);
        QCOMPARE(parts.codUnidade, QStringLiteral("54321"));
        QCOMPARE(parts.sequencia, 123);
        QCOMPARE(FormataNumeroProcesso(parts.codUnidade, parts.sequencia, QStringLiteral("2005")),
                 QStringLiteral("54321.000123/2005-60"));
    }

    // What a dossier's barcode holds: the short form within the full one.
    void shortFormWithinTheFullForm_data()
    {
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("shortForm");  // null: refused
        QTest::newRow("the example") << "54321.000123/2005-60"
                                     << "000123/2005";
        // A year given as "0005" keeps all four characters in both forms.
        QTest::newRow("year written 0005") << FormataNumeroProcesso("54321", 1, "0005") << "000001/0005";
        QTest::newRow("sequence past six digits") << "54321.1000000/2005-12"
                                                  << "1000000/2005";
        // Empty text is taken, not refused, and yields an empty short form.
        QTest::newRow("no number") << ""
                                   << "";
        QTest::newRow("short form itself") << "000123/2005" << QString();
        QTest::newRow("no check digits") << "54321.000123/2005" << QString();
        QTest::newRow("no year") << "54321.000123-60" << QString();
    }
    void shortFormWithinTheFullForm()
    {
        QFETCH(QString, full);
        QFETCH(QString, shortForm);
        // QString's == treats null and empty as equal, so QCOMPARE alone would pass a refused row
        // against an empty result. The isNull checks tell a refusal from an empty answer.
        try {
            QCOMPARE(NumeroCurtoDoCompleto(full), shortForm);
            QVERIFY2(!shortForm.isNull(), "a text that is no full form was taken");
        } catch (const UsageError &) {
            QVERIFY2(shortForm.isNull(), "a full form was refused");
        }
    }

    void conversionErrors_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("offending");
        // With four unit digits the base is one digit short of the fifteen that are weighed, so
        // the error carries empty text.
        QTest::newRow("unit of 4 digits leaves position 15 empty") << 5432 << "2005"
                                                                   << "";
        QTest::newRow("year of 3 digits") << 54321 << "205"
                                          << "";
        QTest::newRow("letter in the year") << 54321 << "20a5"
                                            << "a";
        // The minus sign of a negative unit is the character that is reported.
        QTest::newRow("negative unit") << -5432 << "2005"
                                       << "-";
    }
    void conversionErrors()
    {
        QFETCH(int, unit);
        QFETCH(QString, year);
        QFETCH(QString, offending);
        try {
            CalculaDV(unit, 123, year);
            QFAIL("no conversion error");
        } catch (const ConversionError &e) {
            // The error keeps the offending text, and its message quotes it in single quotes.
            QCOMPARE(e.text(), offending);
            QVERIFY(e.message().contains(u'\'' + offending + u'\''));
        }
    }

    void unitTextMustBeANumber()
    {
        try {
            // A unit text that is not a number is reported whole, not by its bad character.
            FormataNumeroProcesso(QStringLiteral("5432X"), 1, QStringLiteral("2005"));
            QFAIL("no conversion error");
        } catch (const ConversionError &e) {
            QCOMPARE(e.text(), QStringLiteral("5432X"));
        }
    }

    void longerBaseWeighsOnlyItsLeadingDigits()
    {
        // A sequence of 7 digits is not refused. Its base "5432112345672005"
        // has 16 digits: the first check digit weighs the leading 15, so the
        // year's last digit does not count; the second weighs the leading 16
        // of the base followed by the first digit, so the year's last digit
        // stands where the first check digit would.
        QCOMPARE(CalculaDV(54321, 1234567, QStringLiteral("2005")), QStringLiteral("55"));
        // Changing only the year's last digit leaves the first check digit at 5 and changes only
        // the second.
        QCOMPARE(CalculaDV(54321, 1234567, QStringLiteral("2000")), QStringLiteral("54"));
    }
};

// The functions under test need no application object, so no QApplication is created.
QTEST_APPLESS_MAIN(TestNumero)
#include "tst_numero.moc"
