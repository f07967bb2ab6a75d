// The search statement as the search window composes it.

#include "search/ComandoPesquisa.h"

#include <QtTest>

namespace {

const QLocale kBrasil(QLocale::Portuguese, QLocale::Brazil);

// Builds an approximate or exact text criterion on the DESCRICAO column; the two flags decide
// between LIKE and '=' and whether both sides are wrapped in UPPER, as the cases in condicoes_data
// show.
CriterioPesquisa texto(const QString &valor, bool exata, bool maiusculas)
{
    CriterioPesquisa c;
    c.origem = QStringLiteral("DESCRICAO");
    c.valor = valor;
    c.exata = exata;
    c.diferenciaMaiusculas = maiusculas;
    return c;
}

// Builds a typed criterion on T.CAMPO, whose value is converted by its FieldType before it enters
// the statement, so a value that does not convert throws ValorInvalido.
CriterioPesquisa doTipo(FieldType tipo, const QString &valor)
{
    CriterioPesquisa c;
    c.origem = QStringLiteral("T.CAMPO");
    c.tipo = tipo;
    c.valor = valor;
    return c;
}

// The condition line of a statement without a fixed condition.
QString condicao(const CriterioPesquisa &c, const QLocale &locale = kBrasil)
{
    // With an empty column list and no fixed condition, the lines run "SELECT ", "*", the FROM
    // line, " WHERE ", "(" and then the condition, so index 5 holds the criterion alone.
    return linhasPesquisa({}, QStringLiteral("T"), {}, c, locale).at(5);
}

}  // namespace

// Registers the criterion type so it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(CriterioPesquisa)

class TestComandoPesquisa : public QObject
{
    Q_OBJECT

private slots:
    void exemploComCondicaoFixa()
    {
        // The fixed condition stands alone after WHERE, and the typed criterion follows in its own
        // " AND (" group, so the criterion line moves to index 6 here; the ORDER BY uses the
        // criterion's origin column.
        const QStringList linhas = linhasPesquisa({}, QStringLiteral("VORN_TIPOPROCESSOS"),
                                                  QStringLiteral("CODUNIDADE=12"),
                                                  texto(QStringLiteral("AB"), false, false), kBrasil);
        const QStringList esperadas{"SELECT ",
                                    "*",
                                    "  FROM VORN_TIPOPROCESSOS",
                                    " WHERE ",
                                    "CODUNIDADE=12",
                                    " AND (",
                                    "UPPER(DESCRICAO) LIKE UPPER('AB%')",
                                    " )",
                                    " ORDER BY DESCRICAO"};
        QCOMPARE(linhas, esperadas);
    }

    void semCondicaoFixaComColunas()
    {
        // The column text is copied as given into the second line; an exact, case-kept search uses
        // plain equality without UPPER.
        const QStringList linhas = linhasPesquisa(QStringLiteral("CODTIPOPROCESSO, DESCRICAO"),
                                                  QStringLiteral("VORN_TIPOPROCESSOS"), {},
                                                  texto(QStringLiteral("ab"), true, true), kBrasil);
        const QStringList esperadas{
            "SELECT ", "CODTIPOPROCESSO, DESCRICAO", "  FROM VORN_TIPOPROCESSOS", " WHERE ", "(", "DESCRICAO='ab'",
            " )",      " ORDER BY DESCRICAO"};
        QCOMPARE(linhas, esperadas);
    }

    void condicoes_data()
    {
        QTest::addColumn<CriterioPesquisa>("criterio");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("approximate, case ignored") << texto("Ab", false, false) << "UPPER(DESCRICAO) LIKE UPPER('Ab%')";
        QTest::newRow("approximate, case kept") << texto("Ab", false, true) << "DESCRICAO LIKE 'Ab%'";
        QTest::newRow("exact, case ignored") << texto("Ab", true, false) << "UPPER(DESCRICAO) = UPPER('Ab')";
        QTest::newRow("exact, case kept") << texto("Ab", true, true) << "DESCRICAO='Ab'";
        QTest::newRow("approximate, empty") << texto("", false, false) << "UPPER(DESCRICAO) LIKE UPPER('%')";
        // Typed text stays inside its literal whatever it holds.
        QTest::newRow("quote") << texto("D'Ávila", false, false) << "UPPER(DESCRICAO) LIKE UPPER('D''Ávila%')";
        // Each single quote in the typed text is doubled, so the value cannot end the literal
        // early and the rest stays inside it as text.
        QTest::newRow("injection") << texto("x') OR 1=1 --", true, true) << "DESCRICAO='x'') OR 1=1 --'";
        QTest::newRow("closing quote") << texto("'", true, false) << "UPPER(DESCRICAO) = UPPER('''')";
        QTest::newRow("comment and separator") << texto("a; /* b", false, true) << "DESCRICAO LIKE 'a; /* b%'";
        // LIKE wildcards in the text are passed through unescaped; an approximate search only
        // appends a final '%'.
        QTest::newRow("wildcards kept") << texto("a_b%c", false, true) << "DESCRICAO LIKE 'a_b%c%'";
        QTest::newRow("integer") << doTipo(FieldType::Integer, "42") << "T.CAMPO = 42";
        // The integer is written from the converted number, not from the typed text, so "007"
        // becomes 7.
        QTest::newRow("integer, leading zeros") << doTipo(FieldType::Integer, "007") << "T.CAMPO = 7";
        QTest::newRow("float, whole") << doTipo(FieldType::Float, "12") << "T.CAMPO = 12";
        // The decimal comma is read through the Brazilian locale and the number is written with a
        // full stop.
        QTest::newRow("float, decimal comma") << doTipo(FieldType::Float, "1,5") << "T.CAMPO = 1.5";
        // A date is read day first and written as a quoted 'yyyy-MM-dd 00:00:00' literal.
        QTest::newRow("date") << doTipo(FieldType::DateTime, "13/12/2026") << "T.CAMPO = '2026-12-13 00:00:00'";
    }
    void condicoes()
    {
        QFETCH(CriterioPesquisa, criterio);
        QFETCH(QString, esperada);
        QCOMPARE(condicao(criterio), esperada);
    }

    void valoresQueNaoConvertem_data()
    {
        QTest::addColumn<CriterioPesquisa>("criterio");
        QTest::newRow("integer, empty") << doTipo(FieldType::Integer, "");
        QTest::newRow("integer, letters") << doTipo(FieldType::Integer, "4a");
        QTest::newRow("integer, fraction") << doTipo(FieldType::Integer, "1,5");
        QTest::newRow("integer, statement") << doTipo(FieldType::Integer, "1 OR 1=1");
        // Twenty nines exceed the integer range, so the conversion fails rather than wrapping.
        QTest::newRow("integer, too large") << doTipo(FieldType::Integer, "99999999999999999999");
        QTest::newRow("float, empty") << doTipo(FieldType::Float, "");
        QTest::newRow("float, statement") << doTipo(FieldType::Float, "1) OR (1=1");
        QTest::newRow("date, empty") << doTipo(FieldType::DateTime, "");
        // The text has the right shape but names no real day, so it is rejected.
        QTest::newRow("date, no such day") << doTipo(FieldType::DateTime, "31/02/2026");
        QTest::newRow("date, other format") << doTipo(FieldType::DateTime, "2026-12-13");
        QTest::newRow("date, statement") << doTipo(FieldType::DateTime, "13/12/2026' OR '1'='1");
    }
    void valoresQueNaoConvertem()
    {
        QFETCH(CriterioPesquisa, criterio);
        // None of these values is allowed to reach the statement text; each one must throw
        // ValorInvalido.
        QVERIFY_THROWS_EXCEPTION(ValorInvalido, condicao(criterio));
    }

    // The short date format of the workstation decides how a date is read.
    void dataNoFormatoCurto_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QDate>("data");
        const QLocale eua(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("day first") << kBrasil << "05/03/2026" << QDate(2026, 3, 5);
        QTest::newRow("month first") << eua << "3/5/26" << QDate(2026, 3, 5);
        QTest::newRow("month first, four-digit year") << eua << "3/5/2026" << QDate(2026, 3, 5);
        // Under the US short format a two-digit year of 80 is read as 1980, while 26 in the row
        // above is read as 2026.
        QTest::newRow("two digits in the last century") << eua << "3/5/80" << QDate(1980, 3, 5);
        // An unreadable date makes dataDigitada return a null QDate rather than throw.
        QTest::newRow("day first read month first") << eua << "13/12/2026" << QDate();
    }
    void dataNoFormatoCurto()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, valor);
        QFETCH(QDate, data);
        QCOMPARE(dataDigitada(valor, locale), data);
    }
};

// No widgets are created, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestComandoPesquisa)
#include "tst_comandopesquisa.moc"
