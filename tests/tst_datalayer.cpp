// The data layer on a real database: run once on the embedded database and
// once on PostgreSQL (VORN_TEST_BACKEND).

#include "TestDatabase.h"

#include "data/Connection.h"
#include "data/DatabaseAdmin.h"
#include "data/DbError.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "data/Session.h"
#include "data/SqliteFunctions.h"
#include "data/UDm.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

namespace {

// The type list in description order; the grid test relies on this order, since its first row is
// "Aposentadoria".
const QString kTipos = QStringLiteral("select * from vorn_tipoprocessos order by descricao");
// Every test passes 0 as CODTIPOPROCESSO. serverAssignsCodes shows that the server replaces it
// with the highest code plus one.
const QString kTiposInsert = QStringLiteral(
    "INSERT INTO vorn_tipoprocessos (DESCRICAO, CODTIPOPROCESSO) VALUES (:DESCRICAO, :CODTIPOPROCESSO)");
// The row is found by OLD_CODTIPOPROCESSO, the code as read, not by the new one. This lets a post
// that changes the code itself still reach its row, as editingWithOldValues checks by moving code
// 5 to 900 and then to 901.
const QString kTiposUpdate = QStringLiteral(
    "UPDATE vorn_tipoprocessos SET DESCRICAO = :DESCRICAO, CODTIPOPROCESSO = :CODTIPOPROCESSO "
    "WHERE CODTIPOPROCESSO = :OLD_CODTIPOPROCESSO");
// Deletion matches the current code only; if another workstation re-keyed the row, nothing matches
// and the record set must report it (changeOfAVanishedRowIsAnError).
const QString kTiposDelete = QStringLiteral("DELETE FROM vorn_tipoprocessos WHERE CODTIPOPROCESSO = :CODTIPOPROCESSO");
// The procedure call, written as a begin/end block. The tests show that it records the first move
// of the dossier written in the current transaction, and refuses when that transaction wrote none.
const QString kCall = QStringLiteral("begin VORN_PROC_TRAMITACAO_INICIAL(:P_CODUSUARIO, :P_CODSETOR); end;");
// Its thirteen named parameters are exactly the keys that dossier() returns, so the two must
// change together.
const QString kDossierInsert = QStringLiteral(
    "INSERT INTO VORN_PROCESSOS (CODSETOR, CODUSUARIO, CODCOMEXTERNA, ORIGEM, DESTINO, NRPROCESSO, ANO, "
    "DATAPROCESSO, ASSUNTO, SITUACAO, CODTIPOPROCESSO, NOMEINTERESSADO, CODUNIDADE) VALUES (:CODSETOR, "
    ":CODUSUARIO, :CODCOMEXTERNA, :ORIGEM, :DESTINO, :NRPROCESSO, :ANO, :DATAPROCESSO, :ASSUNTO, :SITUACAO, "
    ":CODTIPOPROCESSO, :NOMEINTERESSADO, :CODUNIDADE)");

// Builds the parameters for kDossierInsert in which only the dossier number and the subject vary.
// Numbers are given as doubles, the type the data layer reads numbers back as, and the user and
// external-communication codes are null values.
Params dossier(double nr, const QString &subject)
{
    return {{"CODSETOR", 4.0},
            {"CODUSUARIO", QVariant()},
            {"CODCOMEXTERNA", QVariant()},
            {"ORIGEM", 0.0},
            {"DESTINO", 0.0},
            {"NRPROCESSO", nr},
            {"ANO", 2025.0},
            {"DATAPROCESSO", QDateTime(QDate(2025, 6, 2), QTime(9, 30))},
            {"ASSUNTO", subject},
            {"SITUACAO", QStringLiteral("A")},
            {"CODTIPOPROCESSO", 1.0},
            {"NOMEINTERESSADO", QStringLiteral("Fulano")},
            {"CODUNIDADE", 1.0}};
}

// Threads that wait for each other: each arrival returns once all have arrived.
class Rendezvous
{
public:
    // parties counts every thread that must call arrive() in one round;
    // concurrentCodesDoNotCollide uses 3, two workstations and the loading thread.
    explicit Rendezvous(int parties) : m_parties(parties) { }

    // A reusable barrier. With 3 parties, the first two callers block; the third resets the count
    // to 0, advances the generation and returns at once, which releases the other two. All three
    // can then arrive again for the next round without mixing rounds.
    void arrive()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The generation is captured under the lock before counting. The wait below then ends only
        // when this round is over, even if faster threads have already started counting the next
        // round.
        const int generation = m_generation;
        // Only the last arrival of a round takes this branch, and it never waits. Resetting the
        // count before notifying leaves the barrier ready for the next round.
        if (++m_arrived == m_parties) {
            m_arrived = 0;
            ++m_generation;
            m_allHere.notify_all();
            return;
        }
        // The predicate tests the generation, not the count, because the count is back at 0 (or
        // counting a new round) by the time a waiter wakes. It also ignores spurious wake-ups.
        m_allHere.wait(lock, [&] { return m_generation != generation; });
    }

private:
    const int m_parties;
    int m_arrived = 0;
    // Incremented once per completed round; only the change matters to waiters, so wrapping after
    // many rounds does no harm.
    int m_generation = 0;
    std::mutex m_mutex;
    std::condition_variable m_allHere;
};

}  // namespace

// Each test function starts from a new database holding the demo data (see init). It works with
// two sessions: m_main, whose changes stay in an open transaction until committed, and m_other,
// which sees only committed data. This makes "is it visible elsewhere yet?" a count on m_other.
class TestDataLayer : public QObject
{
    Q_OBJECT

    ConnectionSettings m_settings;
    std::unique_ptr<Session> m_main;   // auto-commit off, as the main session
    std::unique_ptr<Session> m_other;  // another workstation, auto-commit on

    // Reads m_settings at call time, so a test that changes m_settings first
    // (longStatementEndsAtTheTimeout) gets a session with the new settings, while m_main and
    // m_other keep the old ones.
    std::unique_ptr<Session> session(bool autoCommit) { return TestDatabase::session(m_settings, autoCommit); }

    // One value read on a session.
    QVariant scalar(Session &s, const QString &sql, const Params &params = {})
    {
        // Runs the statement on the given session, so on m_main the value reflects that session's
        // uncommitted changes as well.
        return TestDatabase::scalar(s, sql, params);
    }

    // table and where are pasted into the statement text, not bound, so callers pass fixed SQL
    // fragments; the default "1=1" keeps the WHERE clause well formed when no filter is given.
    int count(Session &s, const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        return scalar(s, QStringLiteral("select count(*) N from %1 where %2").arg(table, where)).toInt();
    }

    // Setting all four statements is what lets the record set edit, append and remove rows. The
    // update and delete key on CODTIPOPROCESSO, so edits here depend on the old-value parameter of
    // kTiposUpdate.
    void editableTypes(RecordSet &rs)
    {
        rs.setSql(kTipos);
        rs.setInsertSql(kTiposInsert);
        rs.setModifySql(kTiposUpdate);
        rs.setDeleteSql(kTiposDelete);
    }

private slots:
    // Qt Test calls this before every test function. The settings must be made first because both
    // sessions are opened from them, and the counts the tests expect (5 units, 9 types) come from
    // the demo data of the fresh database.
    void init()
    {
        m_settings = TestDatabase::fresh();
        m_main = session(false);
        m_other = session(true);
    }

    // Called after every test function, including failed ones, so no session of one test is
    // carried into the next test's database.
    void cleanup()
    {
        m_main.reset();
        m_other.reset();
    }

    // Constructing the data module connects at once. It must leave auto-commit off with no
    // transaction and nesting level 0, and its units query must read the 5 demo units, the first
    // being REITORIA.
    void dataModuleStartsConnectedWithoutTransaction()
    {
        TDM dm(m_settings);
        QVERIFY(dm.Conexao->isConnected());
        QVERIFY(!dm.Conexao->autoCommit());
        QVERIFY(!dm.Conexao->inTransaction());
        QCOMPARE(dm.Conexao->NivelTransacao(), 0);
        dm.QryUnidades->open();
        QCOMPARE(dm.QryUnidades->rowCount(), 5);
        QCOMPARE(dm.QryUnidadesSIGLA->asString(), QStringLiteral("REITORIA"));
        QCOMPARE(dm.QryUnidadesCOD_UNID_PROTOCOLIZADORA->asFloat(), 54321.0);
    }

    // Both the file and the database name are made invalid, so connecting fails on either backend.
    // Reaching QFAIL means the connection succeeded; a DbError must carry a non-empty message.
    void connectFailureCarriesTheMessage()
    {
        ConnectionSettings bad = m_settings;
        bad.file = QStringLiteral("/proc/no/such/folder/x.sqlite");
        bad.database = QStringLiteral("no_such_database_here");
        try {
            TDM dm(bad);
            QFAIL("connected");
        } catch (const DbError &e) {
            QVERIFY(!e.message().isEmpty());
        }
    }

    // m_main's insert opens a transaction and holds a pending write, standing in for another
    // workstation mid-change. The data module must still connect and read the units without
    // starting a transaction of its own that would need the write lock.
    void startUpTakesNoWriteLock()
    {
        // Another workstation is in the middle of a change.
        m_main->execute(kTiposInsert, {{"DESCRICAO", "Em andamento"}, {"CODTIPOPROCESSO", 0}});
        TDM dm(m_settings);
        QVERIFY(!dm.Conexao->inTransaction());
        dm.QryUnidades->open();
        QCOMPARE(dm.QryUnidades->rowCount(), 5);
        // Discards the pending row so the held transaction ends with the test.
        m_main->rollback();
    }

    // The empty database differs by backend: a new PostgreSQL database, or a file in a temporary
    // folder that connect may create. The view named VORN_VW_SETORES clashes with an object the
    // schema makes late, so create() fails partway; the test expects no schema left and no open
    // transaction, proving that creation is a single transaction.
    void createIsAllOrNothing()
    {
        ConnectionSettings empty = m_settings;
        QTemporaryDir dir;
        if (TestDatabase::backend() == ConnectionSettings::Backend::Postgres) {
            // The process id keeps the database name apart from those of other test runs on the
            // same server.
            empty.database = QStringLiteral("vorn_vazio_%1").arg(QCoreApplication::applicationPid());
            DatabaseAdmin::createPostgresDatabase(empty, true);
        } else {
            empty.file = dir.filePath(QStringLiteral("vazio.sqlite"));
            // Without mayCreate, connecting to a file that does not exist would not create it.
            empty.mayCreate = true;
        }
        Session s;
        s.setSettings(empty);
        s.connect();
        // An object in the way of one of the last statements.
        s.execute(QStringLiteral("CREATE VIEW VORN_VW_SETORES AS SELECT 1 AS X"));
        // The clashing view makes creation throw after earlier statements have already run.
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseAdmin::create(s, true));
        // Nothing from the failed attempt may remain, so hasSchema still reports an empty
        // database.
        QVERIFY(!DatabaseAdmin::hasSchema(s));
        QVERIFY(!s.inTransaction());
        s.execute(QStringLiteral("DROP VIEW VORN_VW_SETORES"));
        QVERIFY(DatabaseAdmin::create(s, true));
        QVERIFY(!DatabaseAdmin::create(s, true));  // already there: nothing done
        // A successful create also loads the demo data, here its 5 units.
        QCOMPARE(count(s, "VORN_UNIDADES"), 5);
        // Texts sort by code point on every backend, whatever the server's
        // locale: the database is made so (the cluster of the tests may sort
        // so anyway), and sorts so.
        if (TestDatabase::backend() == ConnectionSettings::Backend::Postgres) {
            // The database's collation must be C, meaning code-point order.
            QCOMPARE(scalar(s, "SELECT datcollate FROM pg_database WHERE datname = current_database()").toString(),
                     QStringLiteral("C"));
            // In code-point order, 'B' (0x42) < 'a' (0x61) < 'b' (0x62) < 'É' (0xC9) < 'é' (0xE9),
            // which gives "BabÉé". A locale-aware sort would instead put the letters together
            // regardless of case and accent.
            QCOMPARE(scalar(s, "SELECT string_agg(x, '' ORDER BY x) FROM (VALUES ('é'), ('a'), ('É'), ('B'), ('b')) v(x)")
                         .toString(),
                     QStringLiteral("BabÉé"));
        }
    }

    // Creates a database in folders that do not exist yet, from two threads at once, with a umask
    // of 0. Any restrictive permission seen afterwards must therefore come from the code itself,
    // not from the environment.
    void embeddedFilesForTheOwnerOnly()
    {
        if (TestDatabase::backend() != ConnectionSettings::Backend::Sqlite)
            QSKIP("the embedded database's files");
        QTemporaryDir dir;
        ConnectionSettings settings;
        // Three folders to make, under a umask that would leave them open to all.
        settings.file = dir.filePath(QStringLiteral("a/b/nova/vorn.sqlite"));
        // Lets connect create both the missing folders and the file.
        settings.mayCreate = true;
        // umask is process-wide, so it is set before the threads start and restored only after
        // both have joined.
        const mode_t umaskAntes = ::umask(0);
        // Two programs create the same new database at once: neither fails.
        std::atomic<int> created{0}, failed{0};
        // Each thread has its own Session, so the two race on the file as two programs would.
        // create() returns true only for the one that made the schema; the other must see it and
        // return false rather than throw.
        auto createOne = [&] {
            try {
                Session s;
                s.setSettings(settings);
                s.connect();
                created += DatabaseAdmin::create(s, true) ? 1 : 0;
            } catch (const DbError &) {
                ++failed;
            }
        };
        // Both threads start before either joins, so their creations overlap.
        std::thread first(createOne), second(createOne);
        first.join();
        second.join();
        ::umask(umaskAntes);
        QCOMPARE(failed.load(), 0);
        // Exactly one of the two made the schema, and neither failed.
        QCOMPARE(created.load(), 1);

        Session open;
        // Turning mayCreate off means this open must find the file the threads created, not make a
        // new one.
        settings.mayCreate = false;
        open.setSettings(settings);
        open.connect();
        QCOMPARE(count(open, "VORN_UNIDADES"), 5);
        // The only bits allowed are read and write for the owner; ReadUser and WriteUser are Qt's
        // bits for the current user and are allowed as well.
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
        // Checks the main file and SQLite's -wal and -shm companion files. A file that does not
        // exist reports no permissions and passes.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            const QFile::Permissions p = QFileInfo(settings.file + suffix).permissions();
            QVERIFY2((p & ~(owner | QFile::ReadUser | QFile::WriteUser)) == 0, qPrintable(suffix));
        }
        // Group and other bits, read, write or execute, must all be clear on each of the three
        // folders the connection created.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther;
        for (const char *folder : {"a", "a/b", "a/b/nova"})
            QVERIFY2(!(QFileInfo(dir.filePath(QLatin1String(folder))).permissions() & others), folder);
    }

    // The embedded file is an ordinary SQLite database: nothing stored in it
    // calls a function that only the program registers, so the standard
    // sqlite3 tool loads and changes dossiers in it; the program then works
    // on it, its first-move procedure included.
    void standardToolChangesTheEmbeddedFile()
    {
        // Runs the standard sqlite3 shell on the database file and then uses the program's own
        // sessions on the same file, so it applies only to the embedded backend.
        if (TestDatabase::backend() != ConnectionSettings::Backend::Sqlite)
            QSKIP("the embedded database's file");
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (tool.isEmpty())
            QSKIP("the sqlite3 command is not installed (Debian package sqlite3)");
        // No stored definition may match this pattern; the expected count is zero.
        QCOMPARE(count(*m_other, "sqlite_master", "sql like '%vorn%(%'"), 0);
        QProcess sqlite3;
        // The shell opens the same file that m_main and m_other have open.
        sqlite3.start(tool, {m_settings.file});
        QVERIFY(sqlite3.waitForStarted());
        // Two statements sent on standard input: an insert that leaves CODPROCESSO for the schema
        // to fill, and a change to the subject of dossier 1.
        sqlite3.write("INSERT INTO VORN_PROCESSOS (ORIGEM, DESTINO, NRPROCESSO, ANO, DATAPROCESSO, ASSUNTO, SITUACAO, "
                      "CODSETOR, NOMEINTERESSADO, CODUNIDADE) VALUES (0, 0, 54321000901, 2026, "
                      "'2026-01-05 09:00:00', 'Carregado pela ferramenta', 'A', 4, 'Setor', 1);\n"
                      "UPDATE VORN_PROCESSOS SET ASSUNTO = 'Revisto pela ferramenta' WHERE CODPROCESSO = 1;\n");
        // Closing standard input ends the shell's input, so it runs the statements and exits.
        sqlite3.closeWriteChannel();
        QVERIFY(sqlite3.waitForFinished(30000));
        // Success needs both a zero exit code and an empty error stream, since the shell can
        // report a failed statement without failing its exit code.
        QVERIFY2(sqlite3.exitCode() == 0 && sqlite3.readAllStandardError().isEmpty(), "sqlite3 failed");
        // Two rows are expected: the inserted dossier, found by its number, and dossier 1, found
        // by its new subject.
        QCOMPARE(count(*m_other, "VORN_PROCESSOS", "NRPROCESSO = 54321000901 or ASSUNTO = 'Revisto pela ferramenta'"),
                 2);

        // The program then writes to the file the tool changed, calling its first-move procedure
        // in its own transaction.
        m_main->startTransaction();
        m_main->execute(kDossierInsert, dossier(54321000902.0, "Depois da ferramenta"));
        m_main->execute(kCall, {{"P_CODUSUARIO", 1.0}, {"P_CODSETOR", 6.0}});
        m_main->commit();
        // Exactly one move to sector 6 for the new dossier.
        QCOMPARE(count(*m_other, "VORN_TRAMITACOES T, VORN_PROCESSOS P",
                       "T.CODPROCESSO = P.CODPROCESSO and P.NRPROCESSO = 54321000902 and T.CODSETOR_DES = 6"),
                 1);
    }

    // The data module's Data query reads the server clock split into fields. DataMES is 9
    // characters wide, the month name padded, so "Março" carries four trailing spaces.
    void serverClock()
    {
        TDM dm(m_settings);
        dm.Data->open();
        // Checked before the comparison below, which trims the padding.
        QCOMPARE(dm.DataMES->asString().size(), 9);
        const QDateTime now = dm.DataSYSDATE->asDateTime();
        QVERIFY(now.isValid());
        // The padded name must match the Portuguese month of the same reading.
        QCOMPARE(dm.DataMES->asString().trimmed(), oracleMonth(now.date().month()));
        QCOMPARE(dm.DataYYYY->asFloat(), double(now.date().year()));
        QCOMPARE(dm.DataMM->asFloat(), double(now.date().month()));
        QCOMPARE(dm.DataDD->asFloat(), double(now.date().day()));
        // DataHH is on a 12-hour clock: hour 0 gives 12, 13 gives 1 and 12 stays 12.
        const int hour12 = now.time().hour() % 12 == 0 ? 12 : now.time().hour() % 12;
        QCOMPARE(dm.DataHH->asFloat(), double(hour12));
        QCOMPARE(dm.DataMI->asFloat(), double(now.time().minute()));
        QCOMPARE(dm.DataSS->asFloat(), double(now.time().second()));
        // Each opening reads the clock anew, also inside a transaction.
        dm.Conexao->startTransaction();
        dm.Data->close();
        dm.Data->open();
        const double first = dm.DataSS->asFloat();
        // A wait of more than a second guarantees that a fresh reading shows a different second; a
        // cached value would fail the check.
        QTest::qWait(1100);
        dm.Data->close();
        dm.Data->open();
        QVERIFY(dm.DataSS->asFloat() != first);
        // Ends the transaction this test opened on the data module's connection.
        dm.Conexao->rollback();
    }

    void serverDateFunctionsOnStoredDates()
    {
        // Move 2 of the demo data was made at 14:05:00 on 11 March 2005.
        RecordSet rs(m_main.get());
        // 'HH' is the 12-hour hour, so 14:05 gives 2, and 'Month' pads the name to 9 characters.
        rs.setSql(QStringLiteral("select TO_NUMBER(TO_CHAR(DATA,'HH'))hh, TO_CHAR(DATA,'Month')mes, "
                                 "TO_NUMBER(TO_CHAR(DATA,'MI'))mi from VORN_TRAMITACOES where CODTRAMITACAO = 2"));
        rs.open();
        QCOMPARE(rs.fieldByName("HH")->value().toDouble(), 2.0);
        QCOMPARE(rs.fieldByName("MI")->value().toDouble(), 5.0);
        // "Março" plus four spaces makes the 9 characters.
        QCOMPARE(rs.fieldByName("MES")->asString(), QString::fromUtf8("Março    "));
    }

    // Each row gives a statement and its expected values per row. Every expected number is a
    // double or a null, whatever its source in the statement.
    void numbersAreDoubles_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("max of a stored number")
            << "select max(NRPROCESSO) N from VORN_PROCESSOS where ANO = 2005" << QVariantList{54321000124.0};
        QTest::newRow("converted text") << "select TO_NUMBER('54321000123') N from DUAL" << QVariantList{54321000123.0};
        // The first row is a whole number, yet the column must still be Float so the fraction in
        // the second row is not truncated.
        QTest::newRow("a fraction after a whole number")
            << "select 1 N from DUAL union all select 2.75 from DUAL" << QVariantList{1.0, 2.75};
        // A null first row must not leave the column untyped or typed as text.
        QTest::newRow("a fraction after no value")
            << "select null N from DUAL union all select 2.75 from DUAL" << QVariantList{QVariant(), 2.75};
    }

    void numbersAreDoubles()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        RecordSet rs(m_main.get());
        rs.setSql(sql);
        rs.open();
        // The column type is checked once, for the whole result.
        QCOMPARE(rs.field(0)->type(), FieldType::Float);
        QCOMPARE(rs.rowCount(), values.size());
        for (int row = 0; row < values.size(); ++row) {
            QCOMPARE(rs.value(row, 0).isNull(), values[row].isNull());
            if (!values[row].isNull())
                QCOMPARE(rs.value(row, 0).toDouble(), values[row].toDouble());
        }
    }

    // The embedded backend must upper-case as the server does, including accented letters.
    void upperAndLikeAsOnTheServer()
    {
        QCOMPARE(scalar(*m_main, QStringLiteral("select UPPER('josé ação') U from DUAL")).toString(),
                 QString::fromUtf8("JOSÉ AÇÃO"));
        // One character to one character, as the server maps them.
        QCOMPARE(scalar(*m_main, QStringLiteral("select UPPER('straße ﬁm ǆ') U from DUAL")).toString(),
                 QString::fromUtf8("STRAßE ﬁM Ǆ"));
        // LIKE tells case apart; UPPER on both sides does not.
        QCOMPARE(count(*m_main, QStringLiteral("VORN_TIPOPROCESSOS"), QStringLiteral("DESCRICAO LIKE 'fér%'")), 0);
        // Only the capitalised spelling matches, proving that LIKE is case-sensitive on every
        // backend.
        QCOMPARE(count(*m_main, QStringLiteral("VORN_TIPOPROCESSOS"), QStringLiteral("DESCRICAO LIKE 'Fér%'")), 1);
        QCOMPARE(count(*m_main, QStringLiteral("VORN_TIPOPROCESSOS"),
                       QStringLiteral("UPPER(DESCRICAO) LIKE UPPER('fér%')")),
                 1);
    }

    void unitsOfWorkNest()
    {
        // Inner save does not commit; outer cancel drops both.
        m_main->beginUnit();
        // Opening a unit starts the transaction immediately.
        QVERIFY(m_main->inTransaction());
        m_main->execute(kTiposInsert, {{"DESCRICAO", "Externo"}, {"CODTIPOPROCESSO", 0}});
        m_main->beginUnit();
        // The second beginUnit nests, raising the level to 2 instead of starting a new
        // transaction.
        QCOMPARE(m_main->NivelTransacao(), 2);
        m_main->execute(kTiposInsert, {{"DESCRICAO", "Interno"}, {"CODTIPOPROCESSO", 0}});
        // Closing the inner unit with a commit only lowers the level; nothing is committed yet.
        m_main->endUnitCommit();
        QCOMPARE(m_main->NivelTransacao(), 1);
        QVERIFY(m_main->inTransaction());
        QCOMPARE(count(*m_main, "VORN_TIPOPROCESSOS", "DESCRICAO IN ('Externo','Interno')"), 2);
        // m_other sees neither row, proving the inner commit stayed in the transaction.
        QCOMPARE(count(*m_other, "VORN_TIPOPROCESSOS", "DESCRICAO IN ('Externo','Interno')"), 0);
        // Rolling back the outer unit at level 1 drops both inserts, the inner "committed" one
        // included, and ends the transaction.
        m_main->endUnitRollback();
        QCOMPARE(m_main->NivelTransacao(), 0);
        QVERIFY(!m_main->inTransaction());
        QCOMPARE(count(*m_main, "VORN_TIPOPROCESSOS", "DESCRICAO IN ('Externo','Interno')"), 0);

        // Outer save commits both.
        m_main->beginUnit();
        m_main->execute(kTiposInsert, {{"DESCRICAO", "Externo"}, {"CODTIPOPROCESSO", 0}});
        m_main->beginUnit();
        m_main->execute(kTiposInsert, {{"DESCRICAO", "Interno"}, {"CODTIPOPROCESSO", 0}});
        m_main->endUnitCommit();
        m_main->endUnitCommit();
        // Only when the outermost unit commits does m_other see the rows.
        QCOMPARE(count(*m_other, "VORN_TIPOPROCESSOS", "DESCRICAO IN ('Externo','Interno')"), 2);
    }

    void changeOpensTransactionByItself()
    {
        // Auto-commit is off, but no transaction is open until something writes.
        QVERIFY(!m_main->inTransaction());
        m_main->execute(kTiposInsert, {{"DESCRICAO", "Pendente"}, {"CODTIPOPROCESSO", 0}});
        // The insert itself opened the transaction.
        QVERIFY(m_main->inTransaction());
        // Until the commit, the change is visible only to m_main.
        QCOMPARE(count(*m_other, "VORN_TIPOPROCESSOS", "DESCRICAO = 'Pendente'"), 0);
        m_main->commit();
        QCOMPARE(count(*m_other, "VORN_TIPOPROCESSOS", "DESCRICAO = 'Pendente'"), 1);
        // The auto-commit session commits each statement at once.
        m_other->execute(kTiposInsert, {{"DESCRICAO", "Imediato"}, {"CODTIPOPROCESSO", 0}});
        // m_other is left with no transaction after its statement.
        QVERIFY(!m_other->inTransaction());
        QCOMPARE(count(*m_main, "VORN_TIPOPROCESSOS", "DESCRICAO = 'Imediato'"), 1);
    }

    // A refused statement must fail on its own; the transaction around it keeps working.
    void failedStatementLeavesTransactionUsable()
    {
        m_main->startTransaction();
        m_main->execute(kTiposInsert, {{"DESCRICAO", "Primeiro"}, {"CODTIPOPROCESSO", 0}});
        // 31 characters is one more than DESCRICAO holds (30, as the width tests show), so the
        // server refuses it. On PostgreSQL such an error would normally abort the whole
        // transaction, so the data layer must isolate it.
        QVERIFY_THROWS_EXCEPTION(DbError, m_main->execute(kTiposInsert,
                                                          {{"DESCRICAO", QString(31, u'x')}, {"CODTIPOPROCESSO", 0}}));
        m_main->execute(kTiposInsert, {{"DESCRICAO", "Segundo"}, {"CODTIPOPROCESSO", 0}});
        m_main->commit();
        // Both the statement before the refusal and the one after it are committed.
        QCOMPARE(count(*m_other, "VORN_TIPOPROCESSOS", "DESCRICAO IN ('Primeiro','Segundo')"), 2);
    }

    // What a record set's opening sends, and how often it waits for the
    // server: on PostgreSQL the transaction's start (or the savepoint that
    // lets a statement fail alone), the cursor and its first rows go in one
    // round trip, and the end of a cursor read to its end is not waited for.
    // A refused statement fails alone there too, and the transaction goes on.
    void recordSetOpensInOneRoundTrip_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("pgStatements");
        QTest::addColumn<bool>("refused");
        // The statement count is checked only on PostgreSQL; the embedded backend always expects
        // exactly 1.
        QTest::newRow("reading alone") << false << kTipos << 5 << false;
        QTest::newRow("in the user's transaction") << true << kTipos << 5 << false;
        // The savepoint, the refused cursor, its FETCH and the release it
        // skipped; then the return to the savepoint and its release, not waited for.
        QTest::newRow("refused in the user's transaction")
            << true << QStringLiteral("select NADA from vorn_tipoprocessos") << 6 << true;
        // With no user transaction there is no savepoint to return to, so fewer statements go than
        // in the row above.
        QTest::newRow("refused reading alone")
            << false << QStringLiteral("select NADA from vorn_tipoprocessos") << 4 << true;
    }
    void recordSetOpensInOneRoundTrip()
    {
        QFETCH(bool, inTransaction);
        QFETCH(QString, sql);
        QFETCH(int, pgStatements);
        QFETCH(bool, refused);
        // In a transaction, a row is written first so the test can check that the open (or its
        // refusal) did not lose it.
        if (inTransaction) {
            m_main->startTransaction();
            m_main->execute(kTiposInsert, {{"DESCRICAO", "Antes"}, {"CODTIPOPROCESSO", 0}});
        }
        RecordSet rs(m_main.get());
        rs.setSql(sql);
        // The traffic is read just before and after the open, so the difference counts only the
        // open.
        const Traffic before = m_main->traffic();
        if (refused)
            QVERIFY_THROWS_EXCEPTION(DbError, rs.open());
        else
            rs.open();
        const Traffic after = m_main->traffic();
        const bool pg = TestDatabase::backend() == ConnectionSettings::Backend::Postgres;
        // One round trip on every backend, for a successful open and for a refused one alike.
        QCOMPARE(after.roundTrips - before.roundTrips, 1);
        QCOMPARE(after.statements - before.statements, pg ? pgStatements : 1);
        // The record set must hold every row of the table, not just a first batch.
        if (!refused)
            QCOMPARE(rs.rowCount(), count(*m_main, "VORN_TIPOPROCESSOS"));

        // The session goes on: what the transaction wrote before stays.
        m_main->execute(kTiposInsert, {{"DESCRICAO", "Depois"}, {"CODTIPOPROCESSO", 0}});
        m_main->commit();
        // 'Antes' exists only in the in-transaction cases, and 'Depois' in all, so 2 rows prove
        // the earlier write survived and 1 row proves the session carried on.
        QCOMPARE(count(*m_other, "VORN_TIPOPROCESSOS", "DESCRICAO IN ('Antes','Depois')"), inTransaction ? 2 : 1);
    }

    // Record sets that need nothing from one another open in one round trip
    // on PostgreSQL, each with its own rows; the first refused one stops the
    // opening with its own message, and the sets after it stay closed.
    void independentReadsTravelTogether()
    {
        // Three record sets on one session, one of them with a bound parameter, none depending on
        // another.
        RecordSet tipos(m_main.get()), setores(m_main.get()), relogio(m_main.get());
        tipos.setSql(kTipos);
        setores.setSql("select CODSETOR from VORN_SETORES where CODSETOR = :C");
        setores.setParam("C", 4);
        relogio.setSql("select SYSDATE from DUAL");
        const Traffic before = m_main->traffic();
        RecordSet::openTogether({&tipos, &setores, &relogio});
        const bool pg = TestDatabase::backend() == ConnectionSettings::Backend::Postgres;
        // On PostgreSQL one round trip for all three; on the embedded backend one per record set.
        QCOMPARE(m_main->traffic().roundTrips - before.roundTrips, pg ? 1 : 3);
        QCOMPARE(tipos.rowCount(), count(*m_other, "VORN_TIPOPROCESSOS"));
        QCOMPARE(setores.rowCount(), 1);
        QCOMPARE(setores.fieldByName("CODSETOR")->asFloat(), 4.0);
        QVERIFY(relogio.fieldByName("SYSDATE")->asDateTime().isValid());

        tipos.close();
        setores.close();
        relogio.close();
        // The middle set is now made to fail. The test expects the first set open, the error
        // naming the missing column, and the third set not opened.
        setores.setSql("select NADA from VORN_SETORES");
        try {
            RecordSet::openTogether({&tipos, &setores, &relogio});
            QFAIL("a refused statement opened");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QLatin1String("nada"), Qt::CaseInsensitive), qPrintable(e.message()));
        }
        QVERIFY(tipos.isOpen());
        QVERIFY(!setores.isOpen() && !relogio.isOpen());
        // The set skipped after the failure can still be opened alone.
        relogio.open();
        QVERIFY(relogio.fieldByName("SYSDATE")->asDateTime().isValid());

        // A prefix search among them: the order of its column is not asked
        // about while the others' rows wait on the link.
        tipos.close();
        RecordSet alunos(m_main.get());
        alunos.setSql("SELECT * FROM VORN_VW_ALUNOS WHERE (UPPER(NOME) LIKE UPPER('p%') ) ORDER BY NOME");
        // The search describes the statement's own WHERE clause: column NOME, prefix "p%". The
        // data layer may rewrite the statement from it; the expected row is the same either way.
        alunos.setSearch(CapitalsSearch{QStringLiteral("NOME"), QStringLiteral("p%"), true});
        RecordSet::openTogether({&tipos, &alunos});
        QCOMPARE(tipos.rowCount(), count(*m_other, "VORN_TIPOPROCESSOS"));
        QCOMPARE(alunos.rowCount(), 1);
        QCOMPARE(alunos.fieldByName("NOME")->asString(), QStringLiteral("Pedro Henrique Dias"));
    }

    // On the embedded database a search in capitals of a dossier's name is
    // served by the name's search index, an accented first letter included,
    // instead of reading the whole table.
    // A prefix search on an indexed column reads its first rows in order
    // from the column's index, each spelling of the prefix a range of it,
    // instead of sorting every match; a value with too many spellings takes
    // the index on the capitals. No search scans the table.
    void capitalsSearchTakesTheIndex_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("index");
        QTest::addColumn<bool>("sorted");  // every match sorted before the first row
        const QString dossiers = QStringLiteral("VORN_PROCESSOS"), party = QStringLiteral("NOMEINTERESSADO");
        QTest::newRow("plain letters") << dossiers << party << "silva%"
                                       << "VORN_PROCESSOS_INTERESSADO" << false;
        QTest::newRow("accented first letter") << dossiers << party << "érica%"
                                               << "VORN_PROCESSOS_INTERESSADO" << false;
        QTest::newRow("long value") << dossiers << party << "silvano%"
                                    << "VORN_PROCESSOS_INTERESSADO_U" << true;
        // The table picker's view of students, its name cut to 40 characters.
        QTest::newRow("view") << "VORN_VW_ALUNOS"
                              << "NOME"
                              << "maria%"
                              << "VORN_USUARIOS_NOME40" << false;
        QTest::newRow("view, long value") << "VORN_VW_ALUNOS"
                                          << "NOME"
                                          << "mariana silva%"
                                          << "VORN_USUARIOS_NOME40_U" << true;
        // No index begins with the column: the statement as written, sorted.
        QTest::newRow("column no index begins with") << "VORN_SETORES"
                                                     << "DESCRICAO"
                                                     << "se%" << QString() << true;
    }
    void capitalsSearchTakesTheIndex()
    {
        if (TestDatabase::backend() != ConnectionSettings::Backend::Sqlite)
            QSKIP("the embedded database's plan");
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, index);
        QFETCH(bool, sorted);
        // Describes the same prefix search as the WHERE clause built below, so translate() may
        // rewrite the statement for the index.
        const CapitalsSearch search{column, value, true};
        // For example, the "plain letters" row gives SELECT * FROM VORN_PROCESSOS WHERE
        // (UPPER(NOMEINTERESSADO) LIKE UPPER('silva%') ) ORDER BY NOMEINTERESSADO.
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE (UPPER(%2) LIKE UPPER('%3') ) ORDER BY %2")
                                .arg(table, column, value);
        // The plan of the statement that the session sends, as it stands.
        sqlite3 *db = nullptr;
        // A separate SQLite connection on the same file, so the plan is the one SQLite makes for
        // exactly the text the session would send.
        QCOMPARE(sqlite3_open(m_main->settings().file.toUtf8().constData(), &db), SQLITE_OK);
        // The translated statement may call functions that the program registers, and preparing it
        // would fail without them.
        registerSqliteFunctions(db);
        sqlite3_stmt *plan = nullptr;
        // text({}) gives the translated statement with no parameter values.
        const QByteArray explain = "EXPLAIN QUERY PLAN " + m_main->translate(sql, &search).text({}).toUtf8();
        QCOMPARE(sqlite3_prepare_v2(db, explain.constData(), -1, &plan, nullptr), SQLITE_OK);
        QStringList steps;
        while (sqlite3_step(plan) == SQLITE_ROW)
            steps << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3)));
        sqlite3_finalize(plan);
        sqlite3_close(db);
        const QString shown = steps.join(u'\n');
        if (!index.isEmpty()) {
            // The trailing space matters: VORN_PROCESSOS_INTERESSADO would otherwise also match
            // VORN_PROCESSOS_INTERESSADO_U.
            QVERIFY2(shown.contains(QLatin1String("USING INDEX ") + index + u' '), qPrintable(shown));
            // No "SCAN " step means neither the table nor a whole index is read end to end.
            QVERIFY2(!shown.contains(QLatin1String("SCAN ")), qPrintable(shown));
        }
        // A temporary B-tree for ORDER BY means every match was sorted before the first row; the
        // data says when this is expected.
        QCOMPARE(shown.contains(QLatin1String("TEMP B-TREE FOR ORDER BY")), sorted);
    }

    // On PostgreSQL a prefix search walks its spellings' ranges only where an
    // index that holds every column read gives the searched column in order.
    void prefixSearchWalkedFromACoveringIndex_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("walked");
        QTest::newRow("students' view") << "VORN_VW_ALUNOS" << "NOME" << true;
        QTest::newRow("staff view") << "VORN_VW_SERVIDORES" << "NOME" << true;
        QTest::newRow("dossiers: the index lacks their other columns") << "VORN_PROCESSOS"
                                                                       << "NOMEINTERESSADO" << false;
        QTest::newRow("no index begins with the column") << "VORN_SETORES" << "DESCRICAO" << false;
    }
    // Checks only the text the session would send: WITH ORDINALITY appears exactly when the prefix
    // is walked range by range from an index.
    void prefixSearchWalkedFromACoveringIndex()
    {
        if (TestDatabase::backend() != ConnectionSettings::Backend::Postgres)
            QSKIP("PostgreSQL's plan");
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, walked);
        const CapitalsSearch search{column, QStringLiteral("ma%"), true};
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE (UPPER(%2) LIKE UPPER('ma%') ) ORDER BY %2")
                                .arg(table, column);
        // Translating the statement may ask the server questions about the column's order; the
        // check below makes sure those questions left no setting changed.
        const QString sent = m_main->translate(sql, &search).text({});
        // The statement sent is printed when the check fails.
        QVERIFY2(sent.contains(QLatin1String("WITH ORDINALITY")) == walked, qPrintable(sent));
        // The question's setting went back with the next statement.
        QCOMPARE(scalar(*m_main, "select current_setting('enable_sort') CODIGO from DUAL").toString(),
                 QStringLiteral("on"));
    }

    // A question about a column's order that the server refuses (a number
    // compared with the empty text) fails alone: the search goes as written,
    // and a reader open in the same transaction reads on where it was, in
    // the snapshot it began in.
    void refusedOrderQuestionLeavesReadersInPlace()
    {
        if (TestDatabase::backend() != ConnectionSettings::Backend::Postgres)
            QSKIP("the embedded database compares a number with a text");
        // 300 rows with IDs 1 to 300, committed by the other session.
        m_other->execute("CREATE TABLE VORN_BIG (ID INTEGER PRIMARY KEY, NOME VARCHAR(20))");
        m_other->execute("INSERT INTO VORN_BIG (ID, NOME) SELECT i, 'nome' FROM generate_series(1, 300) i");
        m_other->commit();
        RecordSet leitor(m_main.get());
        leitor.setSql("select ID from VORN_BIG order by ID");
        // leitor opens and reads its first rows; the rest wait on the server, in the snapshot
        // taken at this point.
        leitor.open();
        // A row that a new snapshot would read first.
        m_other->execute("INSERT INTO VORN_BIG (ID, NOME) VALUES (0, 'nome')");
        m_other->commit();
        RecordSet busca(m_main.get());
        // ID is a number, cast to text so that UPPER and LIKE apply. The question about the
        // column's order is the one the server refuses, so the search must go as written.
        busca.setSql("SELECT * FROM VORN_BIG WHERE (UPPER(CAST(ID AS VARCHAR(10))) LIKE UPPER('25%') ) ORDER BY ID");
        busca.setSearch(CapitalsSearch{QStringLiteral("ID"), QStringLiteral("25%"), true});
        busca.open();
        // The first match in ID order for the "25%" prefix is 25.
        QCOMPARE(busca.fieldByName("ID")->asInteger(), 25);
        // Reads the rest of leitor after the refusal, in the same transaction.
        leitor.last();
        // Exactly 300 rows, IDs 1 to 300 in order. The ID 0 committed later is absent, so the
        // reader kept its snapshot and its place.
        QCOMPARE(leitor.rowCount(), 300);
        for (int row = 0; row < 300; ++row)
            QCOMPARE(leitor.value(row, 0).toInt(), row + 1);
        // The setting the order question changed must be back on.
        QCOMPARE(scalar(*m_main, "select current_setting('enable_sort') CODIGO from DUAL").toString(),
                 QStringLiteral("on"));
    }

    // A searched column that only the statement's select list names (an
    // alias, which the embedded database takes in WHERE) is searched as written.
    void searchOnAnAlias()
    {
        if (TestDatabase::backend() != ConnectionSettings::Backend::Sqlite)
            QSKIP("an alias in WHERE is the embedded database's own");
        RecordSet rs(m_main.get());
        rs.setSql(QStringLiteral("SELECT DESCRICAO AS NOME FROM VORN_TIPOPROCESSOS "
                                 "WHERE (UPPER(NOME) LIKE UPPER('fér%') ) ORDER BY NOME"));
        rs.setSearch(CapitalsSearch{QStringLiteral("NOME"), QStringLiteral("fér%"), true});
        rs.open();
        // The search must find the first type whose description begins with "Fér".
        QCOMPARE(rs.currentValue(0).toString(), QStringLiteral("Férias"));
    }

    void schemaRefusesTextsWiderThanTheirColumns_data()
    {
        // Each statement writes the parameter V into one text column of the given width.
        QTest::addColumn<QString>("sql");  // writes :V
        QTest::addColumn<int>("width");
        QTest::newRow("password digest") << "UPDATE VORN_USUARIOS SET SENHA = :V WHERE CODUSUARIO = 4" << 32;
        QTest::newRow("password") << "UPDATE VORN_USUARIOS SET PASSWORD = :V WHERE CODUSUARIO = 4" << 30;
        QTest::newRow("application's name") << "UPDATE VORN_APLICACOES SET NOME = :V WHERE CODAPLICACAO = 7" << 60;
        QTest::newRow("executable") << "UPDATE VORN_APLICACOES SET EXECUTAVEL = :V WHERE CODAPLICACAO = 7" << 60;
        QTest::newRow("workstation") << "INSERT INTO VORN_AUDITUSOS (CODUSUARIO, CODAPLICACAO, DTINICIOUSO, MAQUINA) "
                                        "VALUES (4, 7, CURRENT_TIMESTAMP, :V)"
                                     << 64;
        QTest::newRow("sector's e-mail") << "UPDATE VORN_SETORES SET EMAIL = :V WHERE CODSETOR = 4" << 40;
    }

    void schemaRefusesTextsWiderThanTheirColumns()
    {
        QFETCH(QString, sql);
        QFETCH(int, width);
        // Exactly width copies of a non-ASCII character that takes two bytes in UTF-8 are
        // accepted, so widths count characters, not bytes.
        m_other->execute(sql, {{"V", QString(width, QChar(0xE7))}});
        // One character more is refused by the schema itself, on every backend.
        QVERIFY_THROWS_EXCEPTION(DbError, m_other->execute(sql, {{"V", QString(width + 1, u'x')}}));
    }

    void serverAssignsCodes()
    {
        // The highest type code is read on m_main before m_other inserts, so the expected new code
        // is that value plus one.
        const double maxType = scalar(*m_main, "select max(CODTIPOPROCESSO)CODIGO from VORN_TIPOPROCESSOS").toDouble();
        // 0 as the code means the server assigns one.
        m_other->execute(kTiposInsert, {{"DESCRICAO", "Novo tipo"}, {"CODTIPOPROCESSO", 0}});
        QCOMPARE(scalar(*m_main, "select max(CODTIPOPROCESSO)CODIGO from VORN_TIPOPROCESSOS").toDouble(), maxType + 1);
        QCOMPARE(scalar(*m_main, "select DESCRICAO from VORN_TIPOPROCESSOS where CODTIPOPROCESSO = :c",
                        {{"c", maxType + 1}})
                     .toString(),
                 QStringLiteral("Novo tipo"));

        // A code written by hand above the others is passed by the next one.
        m_other->execute("INSERT INTO VORN_COMEXTERNA (CODCOMEXTERNA, NOME) VALUES (500, 'Manual')");
        // Lower-case table name and 0 as code: the assigned code must pass the hand-written 500,
        // so it is 501.
        m_other->execute("INSERT INTO vorn_comexterna (CODCOMEXTERNA, NOME) VALUES (:CODCOMEXTERNA, :NOME)",
                         {{"CODCOMEXTERNA", 0}, {"NOME", "Automático"}});
        QCOMPARE(scalar(*m_main, "select max(CODCOMEXTERNA)CODIGO from VORN_COMEXTERNA").toDouble(), 501.0);

        const double maxDossier = scalar(*m_main, "select max(CODPROCESSO) C from VORN_PROCESSOS").toDouble();
        // Dossier codes follow the same rule: the highest so far plus one.
        m_other->execute(kDossierInsert, dossier(54321000777.0, "Código do servidor"));
        QCOMPARE(scalar(*m_main, "select CODPROCESSO from VORN_PROCESSOS where NRPROCESSO = 54321000777").toDouble(),
                 maxDossier + 1);
        const double maxMove = scalar(*m_main, "select max(CODTRAMITACAO) C from VORN_TRAMITACOES").toDouble();
        // A move inserted without CODSETOR_DES.
        m_other->execute(
            "INSERT INTO vorn_tramitacoes (CODPROCESSO, CODSETOR, DATA) VALUES (:CODPROCESSO, :CODSETOR, :DATA)",
            {{"CODPROCESSO", 1.0}, {"CODSETOR", 5.0}, {"DATA", QDateTime::currentDateTime()}});
        QCOMPARE(scalar(*m_main, "select max(CODTRAMITACAO) C from VORN_TRAMITACOES").toDouble(), maxMove + 1);
        // The routing column names the sector in the first-move column too.
        QCOMPARE(scalar(*m_main, "select CODSETOR_DES from VORN_TRAMITACOES where CODTRAMITACAO = :c",
                        {{"c", maxMove + 1}})
                     .toDouble(),
                 5.0);
    }

    void proceduresRecordTheFirstMove()
    {
        // The insert and the call share one transaction; the procedure finds the dossier through
        // that transaction.
        m_main->startTransaction();
        m_main->execute(kDossierInsert, dossier(54321000500.0, "Primeira tramitação"));
        m_main->execute(kCall, {{"P_CODUSUARIO", 1.0}, {"P_CODSETOR", 6.0}});
        // Read before the commit, on the same session, so the new dossier is visible.
        const double code = scalar(*m_main, "select CODPROCESSO from VORN_PROCESSOS where NRPROCESSO = 54321000500")
                                .toDouble();
        m_main->commit();
        // Joins the moves of the dossier with the sector named as destination, so the sector's
        // description comes back too.
        const QString firstMove = QStringLiteral(
            "select T.CODSETOR_DES, T.CODSETOR, S.DESCRICAO NOMESETOR from VORN_TRAMITACOES T, VORN_SETORES S "
            "where S.CODSETOR = T.CODSETOR_DES and T.CODPROCESSO = :c");
        RecordSet rs(m_other.get());
        rs.setSql(firstMove);
        rs.setParam("c", code);
        rs.open();
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.fieldByName("CODSETOR_DES")->asFloat(), 6.0);
        QCOMPARE(rs.fieldByName("CODSETOR")->asFloat(), 6.0);
        // "Coordenação de Protocolo" is sector 6 in the demo data.
        QCOMPARE(rs.fieldByName("NOMESETOR")->asString(), QStringLiteral("Coordenação de Protocolo"));

        // Saved again with another sector: the first move follows it.
        m_main->execute("UPDATE VORN_PROCESSOS SET ASSUNTO = 'Alterado' WHERE CODPROCESSO = :c", {{"c", code}});
        m_main->execute(kCall, {{"P_CODUSUARIO", 1.0}, {"P_CODSETOR", 5.0}});
        m_main->commit();
        rs.close();
        rs.open();
        QCOMPARE(rs.rowCount(), 1);
        // Still one move, now pointing to sector 5: the first move was changed, not added to.
        QCOMPARE(rs.fieldByName("CODSETOR_DES")->asFloat(), 5.0);

        // Called when the transaction wrote no dossier, it refuses.
        QVERIFY_THROWS_EXCEPTION(DbError, m_main->execute(kCall, {{"P_CODUSUARIO", 1.0}, {"P_CODSETOR", 5.0}}));
        // The failed call left m_main in a transaction, which is ended here.
        m_main->rollback();
    }

    void procedureTakesNoDossierOfAnEndedTransaction_data()
    {
        QTest::addColumn<bool>("autoCommit");
        QTest::newRow("committed without the call") << false;
        QTest::newRow("an earlier statement of an auto-commit session") << true;
    }

    void procedureTakesNoDossierOfAnEndedTransaction()
    {
        QFETCH(bool, autoCommit);
        // In the first case the dossier is committed before the call; in the second, an
        // auto-commit session runs the insert as its own finished transaction.
        Session &s = autoCommit ? *m_other : *m_main;
        s.execute(kDossierInsert, dossier(54321000700.0, "Sem tramitação"));
        if (!autoCommit)
            s.commit();
        // In both cases the call's transaction wrote no dossier, so it must refuse.
        QVERIFY_THROWS_EXCEPTION(DbError, s.execute(kCall, {{"P_CODUSUARIO", 1.0}, {"P_CODSETOR", 5.0}}));
        if (!autoCommit)
            s.rollback();
        // No move may exist for the dossier.
        QCOMPARE(count(*m_other, "VORN_TRAMITACOES T, VORN_PROCESSOS P",
                       "T.CODPROCESSO = P.CODPROCESSO and P.NRPROCESSO = 54321000700"),
                 0);
    }

    void viewsOrderAndShortNumbers()
    {
        // Dossier 1 moved to sectors 6, 4 and 3, in that order.
        RecordSet moves(m_main.get());
        // The view gives the moves of a dossier in order; with parameter 1.0 there are three.
        moves.setSql("select setor_atual, data_setor from vorn_vw_tramitacoes where codprocesso = :codprocesso");
        moves.setParam("codprocesso", 1.0);
        moves.open();
        QCOMPARE(moves.rowCount(), 3);
        // The first row is the oldest move (sector 6), so the order comes from the view, with no
        // ORDER BY in the statement.
        QCOMPARE(moves.field(0)->asString(), QString::fromUtf8("Pró-Reitoria de Administração"));
        moves.last();
        QCOMPARE(moves.field(0)->asString(), QString::fromUtf8("Coordenação de Protocolo"));
        // rownum <= 1 must keep the same first row as the record set.
        QCOMPARE(scalar(*m_main,
                        "select setor_atual from vorn_vw_tramitacoes where codprocesso = :codprocesso and rownum <= 1",
                        {{"codprocesso", 1.0}})
                     .toString(),
                 QString::fromUtf8("Pró-Reitoria de Administração"));

        RecordSet found(m_main.get());
        found.setSql("select codprocesso, nomeinteressado, assunto, destino from vorn_vw_processos where numero = "
                     ":numprocesso and ano = :ano");
        // Sequence and year are passed as text; leading zeros are part of the sequence.
        found.setParam("numprocesso", "000060");
        found.setParam("ano", "2003");
        found.open();
        QCOMPARE(found.rowCount(), 2);  // two units, same sequence and year
        RecordSet byShort(m_main.get());
        // numprocesso is the short "sequence/year" form.
        byShort.setSql("select codprocesso, nomeinteressado, assunto, destino from vorn_vw_processos where numprocesso "
                       "= :numprocesso");
        byShort.setParam("numprocesso", "000123/2005");
        byShort.open();
        QCOMPARE(byShort.rowCount(), 1);
        QCOMPARE(byShort.fieldByName("CODPROCESSO")->asFloat(), 1.0);
    }

    void editingWithOldValues()
    {
        RecordSet rs(m_main.get());
        editableTypes(rs);
        rs.open();
        // The demo type "Licença Capacitação" has code 5, as the check below confirms.
        QVERIFY(rs.locate("DESCRICAO", QString::fromUtf8("Licença Capacitação")));
        rs.edit();
        QCOMPARE(rs.state(), RecordSet::State::Edit);
        // Changing the key itself is possible only because the update finds the row by its old
        // code.
        rs.fieldByName("CODTIPOPROCESSO")->setValue(900);
        rs.fieldByName("DESCRICAO")->setValue("Licenças");
        // After the post the set is back in Browse; since auto-commit is off, the change waits for
        // the commit.
        rs.post();
        QCOMPARE(rs.state(), RecordSet::State::Browse);
        m_main->commit();
        QCOMPARE(scalar(*m_other, "select DESCRICAO from VORN_TIPOPROCESSOS where CODTIPOPROCESSO = 900").toString(),
                 QStringLiteral("Licenças"));
        // No row with code 5 remains: the row was updated, not copied.
        QCOMPARE(count(*m_other, "VORN_TIPOPROCESSOS", "CODTIPOPROCESSO = 5"), 0);
        // The values as read are now the new ones: a second change finds the row.
        rs.edit();
        rs.fieldByName("CODTIPOPROCESSO")->setValue(901);
        rs.post();
        m_main->commit();
        QCOMPARE(count(*m_other, "VORN_TIPOPROCESSOS", "CODTIPOPROCESSO = 901"), 1);
    }

    void cancelRestoresAndDropsNewRecord()
    {
        RecordSet rs(m_main.get());
        editableTypes(rs);
        rs.open();
        const int rows = rs.rowCount();
        // Column 1 is DESCRICAO in kTipos' select *.
        const QString before = rs.field(1)->asString();
        rs.edit();
        rs.field(1)->setValue("Outro");
        // Cancelling an edit restores the values as read.
        rs.cancel();
        QCOMPARE(rs.field(1)->asString(), before);
        rs.append();
        // append adds a row in memory at once.
        QCOMPARE(rs.rowCount(), rows + 1);
        // Cancelling an append removes the new row again.
        rs.cancel();
        QCOMPARE(rs.rowCount(), rows);
        QCOMPARE(rs.state(), RecordSet::State::Browse);
    }

    void changeOfAVanishedRowIsAnError_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("meanwhile");  // what another workstation did to the row
        // Type 9 is the one no dossier uses, so it can be deleted (see
        // foreignKeyRefusalCarriesServerMessage).
        const QString deleted = QStringLiteral("DELETE FROM VORN_TIPOPROCESSOS WHERE CODTIPOPROCESSO = 9");
        const QString rekeyed = QStringLiteral(
            "UPDATE VORN_TIPOPROCESSOS SET CODTIPOPROCESSO = 99 WHERE CODTIPOPROCESSO = 9");
        // The four rows cover each combination of posted or cached with edit or delete, against a
        // row either deleted or re-keyed.
        QTest::newRow("posted edit, row deleted") << false << false << deleted;
        QTest::newRow("posted delete, row re-keyed") << false << true << rekeyed;
        QTest::newRow("cached edit, row re-keyed") << true << false << rekeyed;
        QTest::newRow("cached delete, row deleted") << true << true << deleted;
    }

    void changeOfAVanishedRowIsAnError()
    {
        QFETCH(bool, cached);
        QFETCH(bool, deleting);
        QFETCH(QString, meanwhile);
        RecordSet rs(m_main.get());
        editableTypes(rs);
        // With cached updates, changes are kept in memory until applyUpdates sends them.
        rs.setCachedUpdates(cached);
        rs.open();
        const int rows = rs.rowCount();
        QVERIFY(rs.locate("CODTIPOPROCESSO", 9));
        // m_other commits at once, so when m_main's change reaches the server, the row as read no
        // longer exists.
        m_other->execute(meanwhile);
        try {
            if (deleting) {
                // Not cached, the delete goes at once; cached, it waits for applyUpdates.
                rs.remove();
            } else {
                rs.edit();
                rs.fieldByName("DESCRICAO")->setValue("Novo nome");
                rs.post();
            }
            if (cached)
                rs.applyUpdates();
            // Reaching this line means the change matched no row and no error was raised.
            QFAIL("a change that matched no row was taken as done");
        } catch (const DbError &e) {
            // The message must name the table and the action that failed.
            QVERIFY2(e.message().contains(QLatin1String("vorn_tipoprocessos"), Qt::CaseInsensitive),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(deleting ? QString::fromUtf8("excluir") : QString::fromUtf8("alterar")),
                     qPrintable(e.message()));
        }
        // The change is still there to be retried or given up.
        if (cached)
            QVERIFY(rs.updatesPending());
        else if (!deleting)
            QCOMPARE(rs.state(), RecordSet::State::Edit);
        // A cached delete has already dropped the row from memory, so one row fewer; in every
        // other case the count is unchanged.
        QCOMPARE(rs.rowCount(), cached && deleting ? rows - 1 : rows);
        // A failed posted change may have opened a transaction, which is ended here.
        m_main->rollback();
    }

    void noMoveWhileInsertingOrEditing_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<bool>("post");
        // 6 moves × inserting or editing × post or cancel gives 24 rows.
        for (const char *move : {"first", "next", "prior", "last", "moveTo", "locate"})
            for (bool inserting : {true, false})
                for (bool post : {true, false})
                    QTest::addRow("%s, %s, then %s", move, inserting ? "inserting" : "editing", post ? "post" : "cancel")
                        << QString::fromLatin1(move) << inserting << post;
    }

    void noMoveWhileInsertingOrEditing()
    {
        QFETCH(QString, move);
        QFETCH(bool, inserting);
        QFETCH(bool, post);
        RecordSet rs(m_main.get());
        editableTypes(rs);
        rs.open();
        const int rows = rs.rowCount();
        // Starts at row 1, so each of the six moves, first included, would actually change the
        // current row.
        rs.moveTo(1);
        // The conditional expression is used only for its side effect.
        inserting ? rs.append() : rs.edit();
        const int current = rs.recNo();
        // An inserted row gets 0 so the server assigns a code; an edited row keeps its own code.
        rs.fieldByName("CODTIPOPROCESSO")->setValue(inserting ? 0 : rs.fieldByName("CODTIPOPROCESSO")->value());
        rs.fieldByName("DESCRICAO")->setValue("Mudado");
        // Each name in the test data maps to a call that would move the cursor; at() throws for a
        // name not listed.
        const std::map<QString, std::function<void()>> moves = {{"first", [&] { rs.first(); }},
                                                                {"next", [&] { rs.next(); }},
                                                                {"prior", [&] { rs.prior(); }},
                                                                {"last", [&] { rs.last(); }},
                                                                {"moveTo", [&] { rs.moveTo(0); }},
                                                                {"locate", [&] { rs.locate("CODTIPOPROCESSO", 2); }}};
        // The refusal must come as a UsageError before the move, telling the user to save or
        // cancel.
        try {
            moves.at(move)();
            QFAIL("moved away from a record being changed");
        } catch (const UsageError &e) {
            QVERIFY2(e.message().contains(QLatin1String("Grave ou cancele")), qPrintable(e.message()));
        }
        // The refused move left the state, the row and the value as they were.
        QCOMPARE(rs.state(), inserting ? RecordSet::State::Insert : RecordSet::State::Edit);
        QCOMPARE(rs.recNo(), current);
        QCOMPARE(rs.fieldByName("DESCRICAO")->asString(), QStringLiteral("Mudado"));

        // Post or cancel must still work after the refused move.
        post ? rs.post() : rs.cancel();
        QCOMPARE(rs.state(), RecordSet::State::Browse);
        QCOMPARE(rs.rowCount(), rows + (inserting && post ? 1 : 0));
        // The rows in memory are the rows on the server, in the session's own transaction.
        RecordSet stored(m_main.get());
        stored.setSql(QStringLiteral("select DESCRICAO from vorn_tipoprocessos"));
        stored.open();
        QStringList inMemory, onServer;
        for (int row = 0; row < rs.rowCount(); ++row)
            inMemory << rs.value(row, 1).toString();
        for (int row = 0; row < stored.rowCount(); ++row)
            onServer << stored.value(row, 0).toString();
        // Both lists are sorted because the two record sets may keep rows in different orders.
        inMemory.sort();
        onServer.sort();
        QCOMPARE(inMemory, onServer);
        // "Mudado" reached the server only if the change was posted.
        QCOMPARE(inMemory.contains(QStringLiteral("Mudado")), post);
        m_main->rollback();
    }

    void requiredFieldRefusedBeforeTheServer()
    {
        RecordSet rs(m_main.get());
        rs.setSql(kTipos);
        rs.setInsertSql(kTiposInsert);
        // A field declared before the open, with its column name, type, size and required flag;
        // the last argument true marks it required.
        rs.addField("QueryCODTIPOPROCESSO", "CODTIPOPROCESSO", FieldType::Float, 0, true);
        Field *name = rs.addField("QueryDESCRICAO", "DESCRICAO", FieldType::String, 30, true);
        // The display label is what the error below reports.
        name->setDisplayLabel(QString::fromUtf8("Descrição do Tipo"));
        rs.open();
        rs.append();
        rs.fieldByName("CODTIPOPROCESSO")->setValue(0);
        // An empty text is treated as no value, so the required check fails.
        rs.fieldByName("DESCRICAO")->setValue("");  // empty text is no value
        try {
            rs.post();
            QFAIL("posted without a required value");
        } catch (const RequiredFieldError &e) {
            QCOMPARE(e.label(), QString::fromUtf8("Descrição do Tipo"));
        }
        // The set stays in Insert so the user can complete the value.
        QCOMPARE(rs.state(), RecordSet::State::Insert);
        // The check ran before any statement, so no transaction was opened.
        QVERIFY(!m_main->inTransaction());  // nothing was sent
        rs.fieldByName("DESCRICAO")->setValue("Com nome");
        rs.post();
        m_main->commit();
        QCOMPARE(count(*m_other, "VORN_TIPOPROCESSOS", "DESCRICAO = 'Com nome'"), 1);
    }

    void textLongerThanItsFieldRefusedBeforeTheServer_data()
    {
        QTest::addColumn<bool>("declared");  // a field declared by the window, with its label
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Undeclared, the width 30 is taken from the result's column description.
        QTest::newRow("column's width, read from the result") << false << QString(31, u'x') << false;
        QTest::newRow("declared width") << true << QString(31, u'x') << false;
        QTest::newRow("a thousand characters") << false << QString(1000, u'x') << false;
        QTest::newRow("exactly the width") << false << QString(30, u'x') << true;
        // 30 characters that each take two bytes in UTF-8 are accepted, so the limit counts
        // characters.
        QTest::newRow("letters of two bytes, exactly the width") << true << QString(30, QChar(0xE9)) << true;
    }

    void textLongerThanItsFieldRefusedBeforeTheServer()
    {
        QFETCH(bool, declared);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        RecordSet rs(m_main.get());
        editableTypes(rs);
        // Declared fields bring their own width and label, which the error message must use.
        if (declared) {
            rs.addField("QueryCODTIPOPROCESSO", "CODTIPOPROCESSO", FieldType::Float, 0, true);
            rs.addField("QueryDESCRICAO", "DESCRICAO", FieldType::String, 30, true)
                ->setDisplayLabel(QString::fromUtf8("Descrição do Tipo"));
        }
        rs.open();
        rs.append();
        rs.fieldByName("CODTIPOPROCESSO")->setValue(0);
        rs.fieldByName("DESCRICAO")->setValue(text);
        if (accepted) {
            rs.post();
            // The row is visible on m_main, inside its own transaction.
            QCOMPARE(count(*m_main, "VORN_TIPOPROCESSOS", "DESCRICAO = '" + text + "'"), 1);
            // The accepted row is discarded and not kept.
            m_main->rollback();
            return;
        }
        try {
            rs.post();
            QFAIL("a text longer than its field was sent");
        } catch (const ValidationError &e) {
            // Undeclared fields fall back to the column name as label.
            const QString label = declared ? QString::fromUtf8("Descrição do Tipo") : QStringLiteral("DESCRICAO");
            QVERIFY2(e.message().contains(label) && e.message().contains(QLatin1String("30")), qPrintable(e.message()));
        }
        QCOMPARE(rs.state(), RecordSet::State::Insert);
        // The refusal came before any statement.
        QVERIFY(!m_main->inTransaction());  // nothing was sent
    }

    void foreignKeyRefusalCarriesServerMessage()
    {
        RecordSet rs(m_main.get());
        editableTypes(rs);
        rs.open();
        // Type 2 is used by dossiers 1 and 4, so the server refuses to delete it.
        QVERIFY(rs.locate("CODTIPOPROCESSO", 2));  // used by dossiers 1 and 4
        const int rows = rs.rowCount();
        try {
            rs.remove();
            QFAIL("deleted a type in use");
        } catch (const DbError &e) {
            // The server's own foreign-key message reaches the caller.
            QVERIFY2(e.message().contains(QLatin1String("foreign key"), Qt::CaseInsensitive), qPrintable(e.message()));
        }
        // The refused delete keeps the row in memory.
        QCOMPARE(rs.rowCount(), rows);
        // The refused statement started a transaction on m_main, which is rolled back here.
        m_main->rollback();
        QCOMPARE(count(*m_other, "VORN_TIPOPROCESSOS", "CODTIPOPROCESSO = 2"), 1);
        // A type not in use goes.
        QVERIFY(rs.locate("CODTIPOPROCESSO", 9));
        rs.remove();
        QCOMPARE(rs.rowCount(), rows - 1);
        // The successful delete waits in the transaction until this commit.
        m_main->commit();
        QCOMPARE(count(*m_other, "VORN_TIPOPROCESSOS", "CODTIPOPROCESSO = 9"), 0);
    }

    void afterPostRunsInsideTheTransaction()
    {
        RecordSet rs(m_main.get());
        // 0=1 gives an empty result whose columns can still be filled by append.
        rs.setSql("select * from VORN_PROCESSOS WHERE 0=1");
        rs.setInsertSql(kDossierInsert);
        bool sawOpenTransaction = false;
        // afterPost runs after the insert statement. The procedure call inside it needs the
        // dossier in the same transaction.
        rs.afterPost = [&] {
            sawOpenTransaction = m_main->inTransaction();
            m_main->execute(kCall, {{"P_CODUSUARIO", 1.0}, {"P_CODSETOR", 6.0}});
        };
        rs.open();
        // An outer unit keeps the post from committing, so the dossier can be rolled back
        // afterwards.
        m_main->beginUnit();
        rs.append();
        const Params values = dossier(54321000600.0, "Depois de gravar");
        // Copies each parameter of dossier() into the field of the same name.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            rs.fieldByName(it.key())->setValue(it.value());
        rs.post();
        // afterPost ran with the transaction still open.
        QVERIFY(sawOpenTransaction);
        // Inside the unit, m_main sees the dossier together with the move the callback recorded.
        QCOMPARE(count(*m_main, "VORN_TRAMITACOES T, VORN_PROCESSOS P",
                       "T.CODPROCESSO = P.CODPROCESSO and P.NRPROCESSO = 54321000600"),
                 1);
        // Nothing is committed yet, so m_other sees no dossier.
        QCOMPARE(count(*m_other, "VORN_PROCESSOS", "NRPROCESSO = 54321000600"), 0);
        m_main->endUnitRollback();
        // The rollback of the unit also drops the dossier the post inserted.
        QCOMPARE(count(*m_main, "VORN_PROCESSOS", "NRPROCESSO = 54321000600"), 0);

        // A failing after-post event fails the post.
        rs.afterPost = [&] { m_main->execute(kCall, {{"P_CODUSUARIO", 1.0}, {"P_CODSETOR", 999.0}}); };
        m_main->beginUnit();
        rs.append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            rs.fieldByName(it.key())->setValue(it.value());
        QVERIFY_THROWS_EXCEPTION(DbError, rs.post());
        m_main->endUnitRollback();
        // Neither attempt left a committed dossier.
        QCOMPARE(count(*m_other, "VORN_PROCESSOS", "NRPROCESSO = 54321000600"), 0);
    }

    void cachedUpdatesWaitForApply()
    {
        // m_other commits each statement as it runs, so applyUpdates is the only point at which
        // rows reach the server.
        Session &login = *m_other;
        RecordSet usos(&login);
        // The parameter names are used as they stand; only their spelling here and in setParam
        // must agree.
        usos.setSql("select * from VORN_AUDITUSOS where CODUSUARIO = :pCODUSUARIO and CODAPLICACAO = "
                    ":pCODAPLICACAO and MAQUINA = :pNOMEMAQUIMA");
        usos.setInsertSql("INSERT INTO VORN_AUDITUSOS (CODUSUARIO, CODAPLICACAO, DTINICIOUSO, MAQUINA) VALUES "
                          "(:CODUSUARIO, :CODAPLICACAO, :DTINICIOUSO, :MAQUINA)");
        usos.setModifySql("UPDATE VORN_AUDITUSOS SET CODUSUARIO = :CODUSUARIO, CODAPLICACAO = :CODAPLICACAO, "
                          "DTINICIOUSO = :DTINICIOUSO, MAQUINA = :MAQUINA WHERE CODUSUARIO = :OLD_CODUSUARIO and "
                          "CODAPLICACAO = :OLD_CODAPLICACAO and MAQUINA = :OLD_MAQUINA");
        // Must be set before the open; post then only keeps the change in memory.
        usos.setCachedUpdates(true);
        usos.setParam("pCODUSUARIO", 1.0);
        usos.setParam("pCODAPLICACAO", 7.0);
        usos.setParam("pNOMEMAQUIMA", "ESTACAO-01");
        usos.open();
        // The demo data has no use record for this user, application and workstation.
        QVERIFY(usos.isEmpty());
        usos.append();
        usos.fieldByName("CODUSUARIO")->setValue(1.0);
        usos.fieldByName("CODAPLICACAO")->setValue(7.0);
        usos.fieldByName("DTINICIOUSO")->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
        usos.fieldByName("MAQUINA")->setValue("ESTACAO-01");
        usos.post();
        QVERIFY(usos.updatesPending());
        // After post the row exists only in memory; m_main sees none.
        QCOMPARE(count(*m_main, "VORN_AUDITUSOS"), 0);
        // applyUpdates sends the pending insert; the auto-commit session commits it at once.
        usos.applyUpdates();
        QVERIFY(!usos.updatesPending());
        QCOMPARE(count(*m_main, "VORN_AUDITUSOS", "MAQUINA = 'ESTACAO-01'"), 1);

        // A renewal: the update finds the row by its values as read.
        usos.close();
        usos.open();
        QCOMPARE(usos.rowCount(), 1);
        const QDateTime renewed(QDate(2026, 1, 2), QTime(8, 9, 10));
        usos.edit();
        usos.fieldByName("DTINICIOUSO")->setValue(renewed);
        usos.post();
        // The update finds the row by its old user, application and workstation, and changes only
        // the start date.
        usos.applyUpdates();
        QCOMPARE(scalar(*m_main, "select DTINICIOUSO from VORN_AUDITUSOS").toDateTime(), renewed);
    }

    void lazyReadingAndEndFlag()
    {
        // A new table for this test only, on the fresh database.
        m_other->execute("CREATE TABLE VORN_BIG (ID INTEGER PRIMARY KEY, NOME VARCHAR(20))");
        // One transaction for the 1000 inserts.
        m_other->startTransaction();
        for (int i = 1; i <= 1000; ++i)
            m_other->execute("INSERT INTO VORN_BIG (ID, NOME) VALUES (:ID, :NOME)",
                             {{"ID", i}, {"NOME", QStringLiteral("nome %1").arg(i)}});
        m_other->commit();
        RecordSet rs(m_main.get());
        rs.setSql("select ID, NOME from VORN_BIG order by ID");
        // Opening reads only a first batch of 100 rows; the rest stay on the server.
        rs.open();
        QCOMPARE(rs.rowCount(), 100);
        QVERIFY(!rs.allFetched());
        // 150 moves from row 1 reach ID 151, past the first batch, so reading must fetch more
        // rows.
        for (int i = 0; i < 150; ++i)
            rs.next();
        QCOMPARE(rs.fieldByName("ID")->asFloat(), 151.0);
        // A transaction ends on the session while rows remain unread: reading goes on.
        m_main->startTransaction();
        m_main->execute("UPDATE VORN_BIG SET NOME = 'x' WHERE ID = 1");
        m_main->commit();
        // Locating ID 420 reads on past rows not yet fetched.
        QVERIFY(rs.locate("ID", 420));
        rs.last();
        QCOMPARE(rs.rowCount(), 1000);
        QCOMPARE(rs.fieldByName("ID")->asFloat(), 1000.0);
        // Standing on the last row is not eof; only a next() past it sets the flag.
        QVERIFY(!rs.eof());
        rs.next();
        QVERIFY(rs.eof());
        // The failed next() leaves the current row on the last one.
        QCOMPARE(rs.fieldByName("ID")->asFloat(), 1000.0);
        rs.first();
        QVERIFY(!rs.eof());
        QCOMPARE(rs.fieldByName("ID")->asFloat(), 1.0);
        // Every row arrived in order, with no gap or repetition across the batches and the commit.
        for (int id = 1; id <= 1000; ++id)
            QCOMPARE(rs.value(id - 1, 0).toDouble(), double(id));
    }

    // A loop "first; while not eof: ...; next" reads no row of an empty result.
    void emptyResultIsAtItsEnd()
    {
        RecordSet rs(m_main.get());
        rs.setSql("select CODSETOR from VORN_SETORES where CODSETOR < 0");
        rs.open();
        // An empty result is at its end as soon as it opens.
        QVERIFY(rs.eof());
        rs.first();
        // On an empty result, first() leaves the set both at its start and at its end.
        QVERIFY(rs.eof() && rs.bof());
        // With no current row, the value is null.
        QVERIFY(rs.currentValue(0).isNull());
    }

    void gridModelFollowsTheRecordSet()
    {
        RecordSet rs(m_main.get());
        editableTypes(rs);
        RecordSetModel model(&rs);
        // The tester checks each signal and answer of the model against Qt's model rules
        // throughout the test and fails the test on any breach.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QItemSelectionModel selection(&model);
        // Links the record set's current row and the selection's current index in both directions.
        model.follow(&selection);
        rs.open();
        // The model is filled when the record set opens; the demo data has 9 types.
        QCOMPARE(model.rowCount(), 9);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("DESCRICAO"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Aposentadoria"));
        rs.next();
        // Moving the record set moves the current index.
        QCOMPARE(selection.currentIndex().row(), 1);
        selection.setCurrentIndex(model.index(3, 0), QItemSelectionModel::ClearAndSelect);
        // Choosing a row in the view moves the record set.
        QCOMPARE(rs.recNo(), 3);
        rs.append();
        QCOMPARE(model.rowCount(), 10);
        rs.cancel();
        QCOMPARE(model.rowCount(), 9);
        rs.close();
        // Closing the record set empties the model.
        QCOMPARE(model.rowCount(), 0);
    }

    // Values travel apart from the statement: whatever they hold comes back
    // as it went, and nothing in them is read as part of the statement.
    void hostileValuesComeBackExact_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("conformingStringsOff");
        // Includes a combining accent, bidirectional and zero-width marks, and characters outside
        // the BMP, which take two QChars each.
        const QString unicode = QStringLiteral(
            u"e\u0301 ß ﬁ İ ı \u200F\u202E\uFEFF \U0001F600 \U00010348 \uFFFD \u00A0");
        const QList<std::pair<const char *, QString>> corpus = {
            {"quotes", QStringLiteral("O'Brien \"aspas\" '' ''' '")},
            {"backslashes", QStringLiteral("C:\\pasta\\novo \\' \\\\ \\n \\x41 \\0 \\")},
            {"dollar quoting", QStringLiteral("$$ $1 $tag$ x $$; DROP TABLE VORN_HOSTIL; --")},
            {"comment and parameter marks", QStringLiteral("100 --5 /* :P ? :1 */ ;")},
            {"control characters", QStringLiteral(u"linha\r\nnova\ttab\x01\x1f\x7f")},
            {"odd unicode", unicode},
            {"huge", (QStringLiteral("'\\$$ --") + unicode).repeated(40000)},
        };
        const bool postgres = TestDatabase::backend() == ConnectionSettings::Backend::Postgres;
        for (const auto &[name, value] : corpus) {
            QTest::newRow(name) << value << false;
            // The extra PostgreSQL row turns standard_conforming_strings off, under which
            // backslashes in literals are escapes. An exact round trip shows that values are never
            // pasted into the statement text.
            if (postgres)
                QTest::newRow(qPrintable(QStringLiteral("%1, standard_conforming_strings off").arg(QLatin1String(name))))
                    << value << true;
        }
    }
    void hostileValuesComeBackExact()
    {
        QFETCH(QString, value);
        QFETCH(bool, conformingStringsOff);
        // The table is new on each data row's fresh database.
        m_other->execute("CREATE TABLE VORN_HOSTIL (ID INTEGER PRIMARY KEY, T TEXT)");
        if (conformingStringsOff)
            m_other->execute("SET standard_conforming_strings = off");
        m_other->execute("INSERT INTO VORN_HOSTIL (ID, T) VALUES (1, :T)", {{"T", value}});
        RecordSet rs(m_other.get());
        // The value is used both to store and to look up the row, so it must compare equal on the
        // server.
        rs.setSql("select T, length(T) L from VORN_HOSTIL where T = :T");
        rs.setParam("T", value);
        rs.open();
        QCOMPARE(rs.rowCount(), 1);
        const QString back = rs.fieldByName("T")->asString();
        QVERIFY2(back == value,
                 qPrintable(QStringLiteral("%1 characters back of %2").arg(back.size()).arg(value.size())));
        // The server counts code points. For example, 😀 is 2 QChars but 1 code point, so the
        // length is compared with toUcs4().size(), not size().
        QCOMPARE(rs.fieldByName("L")->asFloat(), double(value.toUcs4().size()));
    }

    // "100 -:P" with P = -5 is 105, not the start of a comment.
    void minusBeforeAParameterStaysAMinus()
    {
        // Pasted as text, "100 -" and "-5" would give "100 --5", the start of a comment that
        // leaves 100; bound as a parameter, the result is 100 − (−5) = 105.
        QCOMPARE(scalar(*m_main, "select 100 -:P V from DUAL", {{"P", -5}}).toDouble(), 105.0);
        const int changed = m_other->execute(
            "UPDATE VORN_TIPOPROCESSOS SET DESCRICAO = 'x' WHERE CODTIPOPROCESSO = 100 -:P", {{"P", -5}});
        // Parsed correctly, the WHERE asks for code 105, which matches no row.
        QCOMPARE(changed, 0);
        QCOMPARE(count(*m_main, "VORN_TIPOPROCESSOS", "DESCRICAO = 'x'"), 0);
    }

    // A text with a NUL cannot be stored alike everywhere: every backend
    // refuses it, and nothing is sent.
    void nulIsRefused()
    {
        const QString withNul = QStringLiteral("antes") + QChar(0) + QStringLiteral("depois");
        const QString message = QStringLiteral("Texto com caractere nulo não pode ser gravado");
        // The NUL is refused by the data layer with its own message, the same on every backend.
        try {
            m_main->execute(kTiposInsert, {{"DESCRICAO", withNul}, {"CODTIPOPROCESSO", 0}});
            QFAIL("stored a NUL");
        } catch (const ValidationError &e) {
            QCOMPARE(e.message(), message);
        }
        // The refusal came before anything was sent, so no transaction was opened.
        QVERIFY(!m_main->inTransaction());
        RecordSet rs(m_main.get());
        rs.setSql("select * from VORN_TIPOPROCESSOS where DESCRICAO = :d");
        // A NUL is refused in a lookup parameter as well, not only in writes.
        rs.setParam("d", withNul);
        try {
            rs.open();
            QFAIL("looked up a NUL");
        } catch (const ValidationError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    // A statement still running at the statement timeout is ended with the
    // same message on every backend; the session goes on.
    void longStatementEndsAtTheTimeout()
    {
        // Changes m_settings before session() is called, so only this new session gets the
        // timeout.
        m_settings.statementTimeout = 1;
        auto s = session(true);
        RecordSet rs(s.get());
        // A recursive count with no end condition, which never finishes by itself.
        rs.setSql("WITH RECURSIVE n(i) AS (SELECT 1 FROM DUAL UNION ALL SELECT i + 1 FROM n) SELECT count(*) C FROM n");
        try {
            rs.open();
            QFAIL("an endless statement ended");
        } catch (const DbError &e) {
            // The message must equal the one DbError::noAnswer gives for the same timeout value,
            // on every backend.
            QCOMPARE(e.message(), DbError::noAnswer(1).message());
        }
        // After the timeout the session stays connected and answers the next statement.
        QVERIFY(s->isConnected());
        QCOMPARE(scalar(*s, "select 1 V from DUAL").toDouble(), 1.0);
    }

    // Two workstations taking codes at the same moment, each time just after
    // rows were loaded with codes of their own: every code is new and above
    // the loaded ones.
    void concurrentCodesDoNotCollide()
    {
        // Rounds are synchronised by the rendezvous: each round, the main thread loads a row and
        // each workstation takes one code.
        constexpr int kRounds = 400;
        // Three parties: two workstations and the main thread.
        Rendezvous rendezvous(3);
        QStringList errors[2];
        // Each workstation has its own auto-commit session, so the two inserts are separate
        // transactions.
        auto workstation = [&](QStringList *errors) {
            auto s = session(true);
            for (int round = 0; round < kRounds; ++round) {
                // Waits until the main thread's load for this round is committed.
                rendezvous.arrive();  // the load is in
                try {
                    // Code 0 means that the server assigns the code.
                    s->execute("INSERT INTO vorn_comexterna (CODCOMEXTERNA, NOME) VALUES (:CODCOMEXTERNA, :NOME)",
                               {{"CODCOMEXTERNA", 0}, {"NOME", "Concorrente"}});
                } catch (const DbError &e) {
                    // Errors are collected and not raised, so the thread keeps up with the
                    // barrier; otherwise the other threads would wait forever.
                    errors->append(e.message());
                }
                // Both workstations have finished before the next load.
                rendezvous.arrive();  // both took their code
            }
        };
        std::thread a(workstation, &errors[0]);
        std::thread b(workstation, &errors[1]);
        for (int round = 0; round < kRounds; ++round) {
            // Round 0 loads 1000, round 1 loads 2000, and so on; each workstation's code that
            // round must be above the new load.
            m_other->execute("INSERT INTO VORN_COMEXTERNA (CODCOMEXTERNA, NOME) VALUES (:C, 'Carregado')",
                             {{"C", 1000 * (round + 1)}});
            // The main thread arrives twice per round, matching the two arrivals of each
            // workstation.
            rendezvous.arrive();
            rendezvous.arrive();
        }
        a.join();
        b.join();
        // On failure, the first collected error is printed.
        QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable((errors[0] + errors[1]).value(0)));
        QCOMPARE(count(*m_main, "VORN_COMEXTERNA", "NOME = 'Concorrente'"), 2 * kRounds);
        // 2 × 400 = 800 rows, each coded above the first load of 1000.
        QCOMPARE(count(*m_main, "VORN_COMEXTERNA", "NOME = 'Concorrente' and CODCOMEXTERNA > 1000"), 2 * kRounds);
    }

private:
    // Portuguese month names, used by serverClock to compare the trimmed DataMES.
    static QString oracleMonth(int month)
    {
        static const char *names[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                      "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
        // month must be between 1 and 12; the array is indexed from 0.
        return QString::fromUtf8(names[month - 1]);
    }
};

// Runs every private slot in order with a QCoreApplication and no GUI, calling init before each
// slot and cleanup after it.
QTEST_GUILESS_MAIN(TestDataLayer)
#include "tst_datalayer.moc"
