/*
 * Checks how Dialect turns one Oracle-flavoured statement into the text each backend runs, along
 * with the helpers around it. The shown helper translates a statement and writes every parameter
 * as <NAME>, so the data-driven tests can compare whole strings. Each test is a pair: a Qt data
 * function that adds rows, and a test function that fetches one row and compares. The backend
 * travels as an int and is cast back to ConnectionSettings::Backend. Besides translation, the
 * tests cover refused ROWNUM statements, value binding, Oracle-style date formatting, parsing of
 * stored dates, the prefix-search rewrites into ordered or walked ranges, and reading a PostgreSQL
 * plan.
 */
#include "data/DbError.h"
#include "data/Dialect.h"
#include "data/OracleFormat.h"
#include "data/OrderedRanges.h"

#include <QtTest>

namespace {

// The translated text with each parameter shown as <NAME>.
QString shown(ConnectionSettings::Backend backend, const QString &sql, const CapitalsSearch *search = nullptr)
{
    // translate takes the optional search. The marks are built in the order of st.params, and
    // text() writes the statement with those marks where its parameters stood.
    const Statement st = Dialect::create(backend)->translate(sql, search);
    QStringList marks;
    for (const QString &p : st.params)
        marks << u'<' + p + u'>';
    return st.text(marks);
}

// Short names for the backends; the data rows store them as int so they fit a QTest column.
constexpr auto Sqlite = ConnectionSettings::Backend::Sqlite;
constexpr auto Postgres = ConnectionSettings::Backend::Postgres;
constexpr auto Oracle = ConnectionSettings::Backend::Oracle;

}  // namespace

// Lets CapitalsSearch be stored in a QTest column and read back with QFETCH.
Q_DECLARE_METATYPE(CapitalsSearch)

class TestDialect : public QObject
{
    Q_OBJECT

private slots:
    void translations_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // The same anonymous block call goes to all three backends. SQLite gets an INSERT into the
        // procedure's name, PostgreSQL gets a CALL, and Oracle keeps the text as written; in every
        // case the :P_ names come out in capitals.
        const QString call = QStringLiteral("begin VORN_PROC_TRAMITACAO_INICIAL(:P_CODUSUARIO, :P_CODSETOR); end;");
        QTest::newRow("sqlite call") << int(
            Sqlite) << call << "INSERT INTO VORN_PROC_TRAMITACAO_INICIAL VALUES (<P_CODUSUARIO>, <P_CODSETOR>)";
        QTest::newRow("postgres call") << int(Postgres) << call
                                       << "CALL VORN_PROC_TRAMITACAO_INICIAL(<P_CODUSUARIO>, <P_CODSETOR>)";
        QTest::newRow("oracle call") << int(Oracle) << call
                                     << "begin VORN_PROC_TRAMITACAO_INICIAL(<P_CODUSUARIO>, <P_CODSETOR>); end;";
        // On SQLite, rownum <= 1 becomes 1=1 with LIMIT 1 appended at the end, while Oracle keeps
        // the condition unchanged.
        const QString first = QStringLiteral(
            "select setor_atual from vorn_vw_tramitacoes where codprocesso = :codprocesso and rownum <= 1");
        QTest::newRow("sqlite rownum")
            << int(Sqlite) << first
            << "select setor_atual from vorn_vw_tramitacoes where codprocesso = <CODPROCESSO> and 1=1 LIMIT 1";
        QTest::newRow("oracle rownum")
            << int(Oracle) << first
            << "select setor_atual from vorn_vw_tramitacoes where codprocesso = <CODPROCESSO> and rownum <= 1";
        // On SQLite, SYSDATE becomes the local now. Where it stands alone as a selected column it
        // also gets AS SYSDATE, so the column is still named SYSDATE; inside TO_CHAR it gets no
        // alias.
        QTest::newRow("sqlite clock") << int(Sqlite) << "select SYSDATE, TO_CHAR(SYSDATE,'Month')mes from DUAL"
                                      << "select datetime('now','localtime') AS SYSDATE, "
                                         "TO_CHAR(datetime('now','localtime'),'Month')mes from DUAL";
        // On PostgreSQL, TO_NUMBER and TO_CHAR are renamed to their vorn_ functions, nested calls
        // included.
        QTest::newRow("postgres functions") << int(Postgres) << "select TO_NUMBER(TO_CHAR(d,'HH'))hh from x"
                                            << "select vorn_to_number(vorn_to_char(d,'HH'))hh from x";
        // Nothing inside a literal, a quoted name or a comment is touched.
        QTest::newRow("literals untouched")
            << int(Postgres) << "select 'SYSDATE :x', \"SYSDATE\" from t -- :y rownum\nwhere a = :A"
            << "select 'SYSDATE :x', \"SYSDATE\" from t -- :y rownum\nwhere a = <A>";
        // A doubled quote inside a literal does not end it, so the :p after it stays part of the
        // text.
        QTest::newRow("doubled quote") << int(Sqlite) << "select 'it''s :p' from t where b = :B"
                                       << "select 'it''s :p' from t where b = <B>";
        // Parameter names are matched ignoring case and shown in capitals, so :pX and :px are one
        // name.
        QTest::newRow("repeated parameter") << int(Sqlite) << "where a = :pX or b = :px"
                                            << "where a = <PX> or b = <PX>";
        // PostgreSQL's LIKE would take a backslash as an escape character.
        QTest::newRow("postgres like")
            << int(Postgres)
            << "where UPPER(NOME) LIKE UPPER('a\\%') and B like :p and C like 'x' escape '!' and D like 'y' || 'z'"
            << "where UPPER(NOME) LIKE UPPER('a\\%') ESCAPE '' and B like <P> ESCAPE '' and C like 'x' escape '!'"
               " and D like 'y' || 'z'";
    }
    void translations()
    {
        QFETCH(int, backend);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // Compares the whole shown translation; no search is passed here.
        QCOMPARE(shown(ConnectionSettings::Backend(backend), sql), expected);
    }

    // Searches ignoring case, given beside their statement: on the embedded
    // database the accent-aware capitals, and ranges of SQLite's own
    // capitals that an index serves, built from the value; the key of the
    // order is then served by no index of its own.
    void capitalsSearches_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<QString>("where");
        QTest::addColumn<CapitalsSearch>("search");
        QTest::addColumn<QString>("expected");
        // The range expected on SQLite: the column goes through replace for dotless i and long s,
        // then upper, and is kept inside the half-open range from %2 up to but not including %3.
        const QString range = QStringLiteral("upper(replace(replace(%1, 'ı', 'I'), 'ſ', 'S')) >= %2 AND "
                                             "upper(replace(replace(%1, 'ı', 'I'), 'ſ', 'S')) < %3");
        // Adds one SQLite row. The where text is read as UTF-8 because some rows hold accented
        // letters.
        const auto sqlite = [](const char *name, const char *where, const CapitalsSearch &search,
                               const QString &expected) {
            QTest::newRow(name) << int(Sqlite) << QString::fromUtf8(where) << search << expected;
        };
        // UPPER becomes vorn_upper, and the range for the prefix ab runs from 'AB' to 'AC' with
        // its last capital raised by one. The range is put after the condition and before ORDER
        // BY, whose key becomes +NOME.
        sqlite("search window", "A=1\n AND (\nUPPER(NOME) LIKE UPPER('ab%')\n )\n ORDER BY NOME", {"NOME", "ab%", true},
               "A=1\n AND (\nvorn_upper(NOME) LIKE vorn_upper('ab%')\n )\n AND (" + range.arg("NOME", "'AB'", "'AC'")
                   + ") ORDER BY +NOME");
        // An exact match (like false) uses the whole value. d'z gives 'D''Z' up to 'D''[', the
        // last capital raised by one code point, with the quote doubled in both literals.
        sqlite("exact, qualified, quote", "UPPER(t.NOME) = UPPER('d''z')", {"t.NOME", "d'z", false},
               "vorn_upper(t.NOME) = vorn_upper('d''z') AND (" + range.arg("t.NOME", "'D''Z'", "'D''['") + ")");
        // The prefix stops at the first wildcard: jo_o% gives JO, so the range runs from 'JO' to
        // 'JP'.
        sqlite("up to a wildcard", "UPPER(A) LIKE UPPER('jo_o%')", {"A", "jo_o%", true},
               "vorn_upper(A) LIKE vorn_upper('jo_o%') AND (" + range.arg("A", "'JO'", "'JP'") + ")");
        // A row's text begins with either letter whose capital was typed:
        // the range runs from the least beginning to the greatest.
        sqlite("accented first letter", "UPPER(B) LIKE UPPER('érica%') order by B", {"B", "érica%", true},
               "vorn_upper(B) LIKE vorn_upper('érica%') AND (" + range.arg("B", "'ÉRICA'", "'éRICB'")
                   + ") order by +B");
        // With accents past the first letter, the start keeps JÉÍ in capitals, while the end 'Jéî'
        // takes é in its small form and raises í to î.
        sqlite("accents further on", "UPPER(B) LIKE UPPER('JÉÍ%')", {"B", "JÉÍ%", true},
               "vorn_upper(B) LIKE vorn_upper('JÉÍ%') AND (" + range.arg("B", "'JÉÍ'", "'Jéî'") + ")");
        // A pattern that is only a wildcard leaves no prefix, so no range is added and only UPPER
        // is renamed.
        sqlite("no prefix", "UPPER(NOME) LIKE UPPER('%')", {"NOME", "%", true},
               "vorn_upper(NOME) LIKE vorn_upper('%')");
        // The table picker writes the pattern as a plain literal in capitals.
        sqlite("table picker", "Upper(NOME)  LIKE 'MAR%'\n ORDER BY NOME", {"NOME", "MAR%", true},
               "vorn_upper(NOME)  LIKE 'MAR%'\n AND (" + range.arg("NOME", "'MAR'", "'MAS'") + ") ORDER BY +NOME");
        // PostgreSQL gets no range and keeps ORDER BY NOME as written; only ESCAPE '' is added to
        // the LIKE.
        QTest::newRow("postgres: its own indexes serve it")
            << int(Postgres) << "UPPER(NOME) LIKE UPPER('ab%') order by NOME" << CapitalsSearch{"NOME", "ab%", true}
            << "UPPER(NOME) LIKE UPPER('ab%') ESCAPE '' order by NOME";
    }
    void capitalsSearches()
    {
        QFETCH(int, backend);
        QFETCH(QString, where);
        QFETCH(CapitalsSearch, search);
        QFETCH(QString, expected);
        // Each row's where text is put after the same select prefix, and the expected text gets
        // that same prefix.
        const QString sql = QStringLiteral("select * from t where ") + where;
        QCOMPARE(shown(ConnectionSettings::Backend(backend), sql, &search),
                 QStringLiteral("select * from t where ") + expected);
        // Without the search beside it, nothing is read out of the statement's literal.
        QVERIFY(!shown(ConnectionSettings::Backend(backend), sql).contains(QLatin1String("upper(replace")));
    }

    void rownumWithOrderByIsRefused()
    {
        // On SQLite, translate throws UsageError for rownum together with order by. The rownum row
        // in translations shows that rownum alone is accepted.
        QVERIFY_THROWS_EXCEPTION(UsageError, Dialect::create(Sqlite)->translate(
                                              QStringLiteral("select a from t where rownum <= 1 order by a")));
    }

    // Values stay out of the text: each backend gets its own placeholders
    // and the values in the order it binds them.
    void binding_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("values");
        // pA and pa name the same parameter. SQLite writes one ? per slot and needs the value
        // repeated, PostgreSQL numbers each name once and reuses $1, and Oracle keeps :PA. The
        // quote in PB's value must reach the values list and never the text.
        const QString twice = QStringLiteral("select a from t where a = :pA or b = :pB or c = :pa");
        QTest::newRow("sqlite, one per slot")
            << int(Sqlite) << twice << "select a from t where a = ? or b = ? or c = ?" << QVariantList{1, "x'y", 1};
        QTest::newRow("postgres, one number per name")
            << int(Postgres) << twice << "select a from t where a = $1 or b = $2 or c = $1" << QVariantList{1, "x'y"};
        QTest::newRow("oracle, by name") << int(Oracle) << twice
                                         << "select a from t where a = :PA or b = :PB or c = :PA"
                                         << QVariantList{1, "x'y"};
        // A minus before the slot stays a minus: nothing can turn it into a comment.
        QTest::newRow("minus before a slot") << int(Postgres) << "update t set a = 1 where b = 100 -:P"
                                             << "update t set a = 1 where b = 100 -$1" << QVariantList{1};
        // A placeholder never joins a word before it into one name.
        QTest::newRow("after a word") << int(Postgres) << "select x from t where a in (1)and:pA=b"
                                      << "select x from t where a in (1)and $1=b" << QVariantList{1};
    }
    void binding()
    {
        QFETCH(int, backend);
        QFETCH(QString, sql);
        QFETCH(QString, text);
        QFETCH(QVariantList, values);
        const auto dialect = Dialect::create(ConnectionSettings::Backend(backend));
        // Every row is offered the same three values, and each dialect takes only the names its
        // statement uses. That is why P appears in the values only for the row that has :P.
        const BoundStatement bound = dialect->bind(dialect->translate(sql), {{"PA", 1}, {"PB", "x'y"}, {"P", 1}});
        QCOMPARE(bound.text, text);
        QCOMPARE(bound.values, values);
    }

    void serverDateFormats_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // One moment, 14:05:09 on 7 September 2005, serves several rows.
        const QDateTime afternoon(QDate(2005, 9, 7), QTime(14, 5, 9));
        // HH is the 12-hour clock: 14:05 gives 02, and both midnight and noon show 12.
        QTest::newRow("HH is the 12-hour clock") << afternoon << "HH"
                                                 << "02";
        QTest::newRow("HH24") << afternoon << "HH24"
                              << "14";
        QTest::newRow("midnight is 12") << QDateTime(QDate(2005, 9, 7), QTime(0, 30)) << "HH"
                                        << "12";
        QTest::newRow("noon is 12") << QDateTime(QDate(2005, 9, 7), QTime(12, 0)) << "HH"
                                    << "12";
        // Month is the Portuguese name padded with blanks to nine characters, the length of
        // Fevereiro, so Maio gets five blanks. MONTH gives capitals with the same padding.
        QTest::newRow("Month padded to 9") << afternoon << "Month"
                                           << "Setembro ";
        QTest::newRow("short month name") << QDateTime(QDate(2005, 5, 1), QTime()) << "Month"
                                          << "Maio     ";
        QTest::newRow("longest month name") << QDateTime(QDate(2005, 2, 1), QTime()) << "Month"
                                            << "Fevereiro";
        QTest::newRow("MONTH in capitals")
            << QDateTime(QDate(2005, 3, 1), QTime()) << "MONTH" << QString::fromUtf8("MARÇO    ");
        // In the mask, mm is the month and MI the minute, so 14:05:09 on 7 September gives
        // 07/09/2005 05:09.
        QTest::newRow("parts") << afternoon << "dd/mm/yyyy MI:SS"
                               << "07/09/2005 05:09";
    }
    void serverDateFormats()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // oracleToChar applies the Oracle-style mask to the date and time exactly as given.
        QCOMPARE(oracleToChar(when, format), expected);
    }

    // Dates as the embedded database stores them, and the forms the drivers give.
    void storedDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("when");
        const QDateTime afternoon(QDate(2005, 9, 7), QTime(14, 5, 9));
        // Every accepted form gives the same moment. The expected value has no milliseconds, so
        // the .250 fraction in a later row is not kept.
        QTest::newRow("stored form") << "2005-09-07 14:05:09" << afternoon;
        // A date alone means midnight.
        QTest::newRow("date only") << "2005-09-07" << QDateTime(QDate(2005, 9, 7), QTime(0, 0));
        QTest::newRow("ISO with T and fraction") << "2005-09-07T14:05:09.250" << afternoon;
        QTest::newRow("blanks around") << " 2005-09-07 14:05:09 " << afternoon;
        // An impossible day or hour, letters, or an empty text give an invalid QDateTime rather
        // than a nearby date.
        QTest::newRow("no such day") << "2005-02-30 00:00:00" << QDateTime();
        QTest::newRow("no such hour") << "2005-09-07 25:00:00" << QDateTime();
        QTest::newRow("letters") << "abcd-09-07 14:05:09" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void storedDates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, when);
        QCOMPARE(parseStoredDateTime(text), when);
    }

    // A prefix search is sent as the ranges of its spellings only where the
    // whole statement stays inside each part and one index order serves.
    void searchInOrderedRanges_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("like");
        QTest::addColumn<QStringList>("starts");  // the parts' ranges, in order; none: not rewritten
        // Every row starts from this statement, with %1 as the select list and %2 as the ORDER BY.
        // The search value comes from the CapitalsSearch, not from the 'x' literal.
        const QString search = QStringLiteral("SELECT %1 FROM T WHERE (UPPER(NOME) LIKE UPPER('x') ) ORDER BY %2");
        // ab% gives one part for each mix of capital and small letters, four in all, sorted by
        // code point: AB, Ab, aB, ab.
        QTest::newRow("two letters") << search.arg("*", "NOME") << "ab%" << true << QStringList{"AB", "Ab", "aB", "ab"};
        // s and i each have three spellings once long s and dotless i are counted, so there are
        // nine parts.
        QTest::newRow("dotless i and long s") << search.arg("*", "NOME") << "si%" << true
                                              << QStringList{"SI", "Si", "Sı", "sI", "si", "sı", "ſI", "ſi", "ſı"};
        // Selecting CODIGO, NOME keeps NOME available, and an explicit asc counts as the same
        // ascending order.
        QTest::newRow("accented letter") << search.arg("CODIGO, NOME", "NOME asc") << "é%" << true
                                         << QStringList{"É", "é"};
        QTest::newRow("a digit has one spelling")
            << search.arg("*", "NOME") << "1a%" << true << QStringList{"1A", "1a"};
        // The rows from here on expect an empty result: an exact match, a leading wildcard, too
        // many spellings for eight letters, an order other than ascending NOME alone, NOME missing
        // from the select list, or a statement that is not a plain SELECT.
        QTest::newRow("exact match") << search.arg("*", "NOME") << "ab" << false << QStringList{};
        QTest::newRow("wildcard first") << search.arg("*", "NOME") << "%ab%" << true << QStringList{};
        QTest::newRow("too many spellings") << search.arg("*", "NOME") << "abcdefgh%" << true << QStringList{};
        QTest::newRow("other order") << search.arg("*", "CODIGO") << "ab%" << true << QStringList{};
        QTest::newRow("descending") << search.arg("*", "NOME DESC") << "ab%" << true << QStringList{};
        QTest::newRow("two keys") << search.arg("*", "NOME, CODIGO") << "ab%" << true << QStringList{};
        QTest::newRow("column not selected") << search.arg("CODIGO", "NOME") << "ab%" << true << QStringList{};
        QTest::newRow("not a select") << "EXPLAIN " + search.arg("*", "NOME") << "ab%" << true << QStringList{};
    }
    void searchInOrderedRanges()
    {
        QFETCH(QString, sql);
        QFETCH(QString, value);
        QFETCH(bool, like);
        QFETCH(QStringList, starts);
        // The leading :: reaches the free function, not this test slot of the same name.
        const QString sent = ::searchInOrderedRanges(sql, CapitalsSearch{QStringLiteral("NOME"), value, like});
        if (starts.isEmpty()) {
            QVERIFY2(sent.isEmpty(), qPrintable(sent));
            return;
        }
        // The result is the parts joined by UNION ALL, with the one ORDER BY NOME after the last
        // part.
        QStringList parts = sent.split(QStringLiteral(" UNION ALL "));
        QVERIFY(parts.last().endsWith(QLatin1String(" ORDER BY NOME")));
        QCOMPARE(parts.size(), starts.size());
        for (int i = 0; i < parts.size(); ++i) {
            // The statement as written, whole, inside every part.
            QVERIFY2(parts[i].startsWith(QStringLiteral("SELECT * FROM (%1) q WHERE NOME >= '%2' AND NOME < '")
                                             .arg(sql.left(sql.indexOf(QLatin1String("ORDER BY"))), starts[i])),
                     qPrintable(parts[i]));
        }
    }

    // On PostgreSQL the ranges are walked in turn: one statement, however
    // many ranges, with the statement as written inside.
    void searchInWalkedRanges_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("starts");  // the ranges' beginnings, in order; none: not rewritten
        QTest::addColumn<QStringList>("ends");    // the texts just after each range
        QTest::newRow("two letters") << "ab%" << QStringList{"'AB'", "'Ab'", "'aB'", "'ab'"}
                                     << QStringList{"'AC'", "'Ac'", "'aC'", "'ac'"};
        // A quote in the value is doubled in every literal, and each end raises the last letter: A
        // becomes B, a becomes b.
        QTest::newRow("a quote") << "d'a%" << QStringList{"'D''A'", "'D''a'", "'d''A'", "'d''a'"}
                                 << QStringList{"'D''B'", "'D''b'", "'d''B'", "'d''b'"};
        // É and é end before Ê and ê, their next code points.
        QTest::newRow("accented letter") << "é%" << QStringList{"'É'", "'é'"} << QStringList{"'Ê'", "'ê'"};
        // Eight letters give too many ranges, so nothing is written.
        QTest::newRow("too many spellings") << "abcdefgh%" << QStringList{} << QStringList{};
    }
    void searchInWalkedRanges()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, starts);
        QFETCH(QStringList, ends);
        const QString sql = QStringLiteral("SELECT * FROM T WHERE (UPPER(NOME) LIKE UPPER('x') ) ORDER BY NOME");
        const QString sent = ::searchInWalkedRanges(sql, CapitalsSearch{QStringLiteral("NOME"), value, true});
        if (starts.isEmpty()) {
            QVERIFY2(sent.isEmpty(), qPrintable(sent));
            return;
        }
        // The ranges' starts and ends are read back from the two arrays handed to unnest in the
        // sent text. The text is split at the first ], ARRAY[ after the opening.
        const QString first = QStringLiteral("unnest(ARRAY["), second = QStringLiteral("], ARRAY[");
        const int from = sent.indexOf(first) + first.size();
        const int to = sent.indexOf(second, from);
        QCOMPARE(sent.mid(from, to - from), starts.join(QStringLiteral(", ")));
        // The ends run up to the next ] after the second array's opening.
        QCOMPARE(sent.mid(to + second.size(), sent.indexOf(u']', to + second.size()) - to - second.size()),
                 ends.join(QStringLiteral(", ")));
        // The statement as written, whole, read in one range at a time, in order.
        QVERIFY2(sent.contains(QStringLiteral("(SELECT * FROM (SELECT * FROM T WHERE (UPPER(NOME) LIKE UPPER('x') ) ) "
                                              "q WHERE NOME >= vorn_faixas.vorn_de AND NOME < vorn_faixas.vorn_ate "
                                              "ORDER BY NOME)")),
                 qPrintable(sent));
        // The rows of all ranges come out in the order of the ranges, by vorn_faixas.vorn_ordem.
        QVERIFY(sent.endsWith(QLatin1String(" ORDER BY vorn_faixas.vorn_ordem")));
    }

    // Whether a PostgreSQL plan reads a range in order from an index.
    void postgresPlanWalksInOrder_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("walks");
        // An Index Only Scan counts as walking in order, while a plain Index Scan on the same
        // condition does not.
        QTest::newRow("index alone") << QStringList{"Index Only Scan using t_nome on t  (cost=0.14..8.16 rows=1)",
                                                    "  Index Cond: ((nome >= ''::text) AND (nome < ''::text))"}
                                     << true;
        QTest::newRow("index and table") << QStringList{"Index Scan using t_nome on t  (cost=0.14..8.16 rows=1)",
                                                        "  Index Cond: ((nome >= ''::text) AND (nome < ''::text))"}
                                         << false;
        // A join counts as walking when both scans under it are index-only; one plain index scan
        // under it makes it false.
        QTest::newRow("a view's join") << QStringList{"Nested Loop  (cost=0.71..16.75 rows=1 width=110)",
                                                      "  ->  Index Only Scan using u_nome40 on u  (cost=0.42..8.44)",
                                                      "  ->  Index Only Scan using a_pkey on a  (cost=0.29..8.31)"}
                                       << true;
        QTest::newRow("a view's join, its name read from the table")
            << QStringList{"Nested Loop  (cost=0.71..16.75 rows=1 width=110)",
                           "  ->  Index Scan using u_nome40 on u  (cost=0.42..8.44)",
                           "  ->  Index Only Scan using a_pkey on a  (cost=0.29..8.31)"}
            << false;
        // A Sort step, or a bitmap scan under a heap scan, means the plan is not walking in order.
        QTest::newRow("sorted") << QStringList{"Sort  (cost=9.57..9.58 rows=1 width=364)", "  Sort Key: descricao",
                                               "  ->  Index Scan using s_situacao on s  (cost=0.14..9.56)"}
                                << false;
        QTest::newRow("bitmap") << QStringList{"Bitmap Heap Scan on c  (cost=4.17..9.51 rows=2 width=146)",
                                               "  ->  Bitmap Index Scan on c_nome  (cost=0.00..4.17 rows=2 width=0)"}
                                << false;
        // Texts that do not sort by code point: the question folds to no rows.
        QTest::newRow("other collation") << QStringList{"Result  (cost=0.00..0.00 rows=0 width=110)",
                                                        "  One-Time Filter: false"}
                                         << false;
    }
    void postgresPlanWalksInOrder()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, walks);
        // walksInOrder gets the plan as text lines, one step per entry, with their indentation
        // kept.
        QCOMPARE(Dialect::create(Postgres)->walksInOrder(steps), walks);
    }
};

// QTEST_APPLESS_MAIN runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestDialect)
#include "tst_dialect.moc"
