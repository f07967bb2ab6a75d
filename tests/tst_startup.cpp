// The program's start-up, its main window and its end, run in this process
// with the switch as first argument, and the built program run as a process.

#include "Controles.h"
#include "ModalDriver.h"
#include "ProgramDatabase.h"
#include "TestDatabase.h"

#include "access/NomeMaquina.h"
#include "app/Startup.h"
#include "app/UPrincipal.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/SessionContext.h"
#include "data/UDm.h"
#include "widgets/USobre.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QtTest>
#include <memory>
#include <unistd.h>

namespace {

// Counts the times a window of the main window's class was shown.
class ShowCounter : public QObject
{
public:
    // The number of Show events seen for objects whose class inherits TFPrincipal.
    int shown = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // inherits() compares meta-object class names. Returning false lets every event go on
        // unchanged.
        if (event->type() == QEvent::Show && watched->inherits("TFPrincipal"))
            ++shown;
        return false;
    }
};

// Types both fields key by key, as a user would, and submits with Return from the password field.
// The same password is used for any matricula passed in.
void login(QWidget *w, const QString &matricula)
{
    auto *edtMatricula = controle<QLineEdit>(w, "edtMatricula");
    auto *edtSenha = controle<QLineEdit>(w, "edtSenha");
    edtMatricula->setFocus();
    QTest::keyClicks(edtMatricula, matricula);
    edtSenha->setFocus();
    QTest::keyClicks(edtSenha, QStringLiteral("123456"));
    QTest::keyClick(edtSenha, Qt::Key_Return);
}

}  // namespace

// init gives each test a fresh ProgramDatabase and cleanup drops it. The inserts and table renames
// made by one test therefore never reach the next.
class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramDatabase> m_fixture;

    // Returns the query's single value as an int, which is 0 if the value does not convert. Used
    // both for counts and for one-column lookups.
    int count(const QString &sql) { return m_fixture->scalar(sql).toInt(); }
    void renameTable(const QString &from, const QString &to) { m_fixture->renameTable(from, to); }

private slots:
    void init() { m_fixture = std::make_unique<ProgramDatabase>(); }
    void cleanup() { m_fixture.reset(); }

    // The switch counts only as the first argument after the program name, in upper case, with two
    // slashes and no blanks around it. Anything after it is ignored.
    void switchRule_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("runs");
        QTest::newRow("no argument") << QStringList{"prog"} << false;
        QTest::newRow("switch") << QStringList{"prog", "//OEPMOT"} << true;
        QTest::newRow("switch and more") << QStringList{"prog", "//OEPMOT", "x", "y"} << true;
        QTest::newRow("lower case") << QStringList{"prog", "//oepmot"} << false;
        QTest::newRow("second argument only") << QStringList{"prog", "x", "//OEPMOT"} << false;
        QTest::newRow("with a blank") << QStringList{"prog", " //OEPMOT"} << false;
        QTest::newRow("single slash") << QStringList{"prog", "/OEPMOT"} << false;
    }

    void switchRule()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, runs);
        // The list passed in includes the program name at index 0.
        QCOMPARE(ChaveDePartidaPresente(arguments), runs);
    }

    void programEndsSilentlyWithoutSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Unlike the rows above, these lists leave out the program name, since QProcess supplies
        // it.
        QTest::newRow("no argument") << QStringList{};
        QTest::newRow("lower case") << QStringList{"//oepmot"};
        QTest::newRow("second argument only") << QStringList{"x", "//OEPMOT"};
    }

    void programEndsSilentlyWithoutSwitch()
    {
        QFETCH(QStringList, arguments);
        QProcess program;
        // The built program is started as a separate process, from the path given by the
        // PROTOCOLO_PATH macro.
        program.start(QStringLiteral(PROTOCOLO_PATH), arguments);
        // Had any window opened, the program would be waiting for a person.
        QVERIFY(program.waitForFinished(30000));
        // Apart from exiting quietly with code 0, the program must write nothing to standard
        // output.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
    }

    // Runs the whole program inside this process: splash, login, main window, the about window
    // twice, a refused close and a retried one. Each step is answered by a handler queued on the
    // driver.
    void fullRun()
    {
        const QString here = ObtemNomeMaquina();
        // A use record from another workstation. The final counts check that ending this
        // workstation's use leaves it alone.
        m_fixture->db()->execute(QStringLiteral(
                                     "INSERT INTO VORN_AUDITUSOS (CODUSUARIO, CODAPLICACAO, DTINICIOUSO, MAQUINA) "
                                     "VALUES (4, 7, :D, 'OUTRA-ESTACAO')"),
                                 {{"D", QDateTime(QDate(2026, 3, 1), QTime(0, 0))}});
        ModalDriver driver;
        bool splashGone = false, mainShownAtLogin = false, maximised = false, openAfterFailure = false;
        SessionContext contexto;
        int aboutWindows = 0;
        QString appTitle;
        // The first modal window is the login. At that point the splash must be gone and no main
        // window may be visible yet.
        driver.then([&](QWidget *w) {
            splashGone = true;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->inherits("TFSplash"))
                    splashGone = false;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->inherits("TFPrincipal") && top->isVisible())
                    mainShownAtLogin = true;
            appTitle = QGuiApplication::applicationDisplayName();
            // Logs in as 1004; the checks further down expect the context this login hands back to
            // carry user code 4 and profile G.
            login(w, QStringLiteral("1004"));
        });
        driver.thenWindow("TFPrincipal", [&](QWidget *w) {
            auto *main = qobject_cast<TFPrincipal *>(w);
            maximised = main->isMaximized();
            contexto = main->contexto();
            // The about window twice, closed once by Enter and once by Escape.
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
                // Each about handler is queued before its trigger so that the modal window finds
                // it waiting. key is captured by value because the loop moves on.
                driver.then([&, key](QWidget *about) {
                    if (qobject_cast<TFSobre *>(about))
                        ++aboutWindows;
                    QTest::keyClick(about, key);
                });
                controle<QAction>(main, "Sobre1")->trigger();
            }
            // Ending the use fails: the window stays open, and closing again retries.
            renameTable(QStringLiteral("VORN_AUDITUSOS"), QStringLiteral("VORN_AUSENTE"));
            driver.expectError();
            main->close();
            // The close is refused, so the window must still be visible.
            openAfterFailure = main->isVisible();
            renameTable(QStringLiteral("VORN_AUSENTE"), QStringLiteral("VORN_AUDITUSOS"));
            // After the table is restored, the exit action closes the window for real and
            // IniciaPrograma returns.
            controle<QAction>(main, "m01_Sair")->trigger();
        });
        const int exitCode = IniciaPrograma(*qApp);
        verifyDriver(driver);
        QCOMPARE(exitCode, 0);
        QVERIFY(splashGone);
        QVERIFY(!mainShownAtLogin);
        QCOMPARE(appTitle, QStringLiteral("Vorlane - Tramix"));
        QVERIFY(maximised);
        QCOMPARE(aboutWindows, 2);
        QVERIFY(openAfterFailure);
        // Exactly one error was shown: the one from the refused close.
        QCOMPARE(driver.errors().size(), 1);

        // The main window's session context as the login handed it back.
        QCOMPARE(contexto.CodUsuario, 4);
        QCOMPARE(contexto.CodAplicacao, 7);
        // The unit must equal the one stored for server code 4 in the fixture's table.
        QCOMPARE(contexto.CodUnidade,
                 count(QStringLiteral("select CODUNIDADE from VORN_SERVIDORES where CODSERVIDOR = 4")));
        QCOMPARE(contexto.NomeMaquina, here);
        QCOMPARE(contexto.Perfil, QStringLiteral("G"));
        // Only this workstation's use has ended.
        QCOMPARE(count(QStringLiteral("select count(*) from VORN_AUDITUSOS")), 1);
        QCOMPARE(count(QStringLiteral("select count(*) from VORN_AUDITUSOS where MAQUINA = 'OUTRA-ESTACAO'")), 1);
        // Once IniciaPrograma returns, no main window may be left among the top-level widgets.
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY(!top->inherits("TFPrincipal"));
    }

    void cancelledLoginEndsTheProgram()
    {
        // Installed on the application, the counter sees Show events for every widget. A cancelled
        // login must end with exit code 1 and the main window never shown.
        ShowCounter counter;
        qApp->installEventFilter(&counter);
        ModalDriver driver;
        driver.then([](QWidget *w) { QTest::mouseClick(controle<QPushButton>(w, "btnCancelar"), Qt::LeftButton); });
        const int exitCode = IniciaPrograma(*qApp);
        // Removed before the counter goes out of scope at the end of the test.
        qApp->removeEventFilter(&counter);
        verifyDriver(driver);
        QCOMPARE(exitCode, 1);
        QCOMPARE(counter.shown, 0);
    }

    void unreachableDatabaseEndsTheProgram()
    {
        // Points the connection at a file under /proc, where no folder can be made, or at a
        // database name that does not exist, depending on the backend.
        if (TestDatabase::backend() == ConnectionSettings::Backend::Sqlite)
            qputenv("VORN_DB_FILE", "/proc/vorn-sem-pasta/vorn.sqlite");
        else
            qputenv("VORN_DB_NAME", "vorn_banco_inexistente");
        ModalDriver driver;
        driver.expectError();
        const int exitCode = IniciaPrograma(*qApp);
        verifyDriver(driver);
        // Any non-zero code passes, but the first error message must not be empty.
        QVERIFY(exitCode != 0);
        QVERIFY(!driver.errors().value(0).isEmpty());
    }

    // Each row names the file to damage, the kind of damage, and a fragment the error message must
    // contain.
    void unusableFilesEndTheProgram_data()
    {
        QTest::addColumn<QString>("file");  // "database" or "settings"
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("message");  // part of the message, beside the file's name
        QTest::newRow("database missing") << "database"
                                          << "missing"
                                          << "não existe";
        QTest::newRow("database folder missing") << "database"
                                                 << "no folder"
                                                 << "a pasta não existe";
        QTest::newRow("database of zero length") << "database"
                                                 << "empty"
                                                 << "está vazio";
        QTest::newRow("folder in the database's place") << "database"
                                                        << "folder"
                                                        << "é uma pasta";
        QTest::newRow("database of garbage") << "database"
                                             << "garbage"
                                             << "não pode ser aberto";
        QTest::newRow("database without the tables") << "database"
                                                     << "other"
                                                     << "não tem as tabelas do sistema";
        QTest::newRow("database unreadable") << "database"
                                             << "unreadable"
                                             << "não pode ser lido";
        QTest::newRow("settings missing") << "settings"
                                          << "missing"
                                          << "não existe";
        QTest::newRow("folder in the settings' place") << "settings"
                                                       << "folder"
                                                       << "é uma pasta";
        QTest::newRow("settings unreadable") << "settings"
                                             << "unreadable"
                                             << "não pode ser lido";
        QTest::newRow("settings of garbage") << "settings"
                                             << "garbage"
                                             << "não pode ser lido como configuração";
        QTest::newRow("settings with a password others read") << "settings"
                                                              << "password"
                                                              << "chmod 600";
        QTest::newRow("port that is no number") << "settings"
                                                << "port"
                                                << "Porta inválida";
    }

    // Each row builds a damaged file in a temporary folder and points the program at it. The
    // program must stop with code 1 and a message naming the file, and the file must be left
    // untouched.
    void unusableFilesEndTheProgram()
    {
        QFETCH(QString, file);
        QFETCH(QString, problem);
        QFETCH(QString, message);
        const bool database = file == QLatin1String("database");
        // Rows that damage the database file only apply when the backend is SQLite.
        if (database && TestDatabase::backend() != ConnectionSettings::Backend::Sqlite)
            QSKIP("the embedded database's file");
        // The superuser can read files that lack read permission, so these rows would not fail as
        // expected.
        if (problem == QLatin1String("unreadable") && geteuid() == 0)
            QSKIP("the superuser reads every file");
        QTemporaryDir dir;
        // target is not created yet. For the "missing" rows no branch below matches, so nothing
        // ever exists at this path.
        QString path = dir.filePath(database ? QStringLiteral("vorn.sqlite") : QStringLiteral("vorn.ini"));
        QFile target(path);
        if (problem == QLatin1String("no folder")) {
            // Only path moves, to a folder that does not exist; target still names the first path,
            // but nothing writes through it in this case.
            path = dir.filePath(QStringLiteral("sem-pasta/vorn.sqlite"));
        } else if (problem == QLatin1String("empty")) {
            // Opening for writing creates the file at zero length.
            QVERIFY(target.open(QIODevice::WriteOnly));
        } else if (problem == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (problem == QLatin1String("garbage")) {
            QVERIFY(target.open(QIODevice::WriteOnly));
            // Fills the file with 4096 bytes of a repeating pattern.
            for (int i = 0; i < 4096; ++i)
                target.putChar(char(i * 7));
            target.close();
        } else if (problem == QLatin1String("other")) {
            // Another program's database, as the standard tool leaves it.
            {
                // The handle lives in its own block so it is destroyed before removeDatabase,
                // which warns if the connection is still in use.
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
                other.setDatabaseName(path);
                QVERIFY(other.open());
                QVERIFY(QSqlQuery(other).exec(QStringLiteral("CREATE TABLE NOTAS (TEXTO VARCHAR(10))")));
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
        } else if (problem == QLatin1String("unreadable")) {
            // Starts from a copy of the working file named in the environment, so the contents are
            // valid, then leaves only write permission for the owner.
            QVERIFY(QFile::copy(qEnvironmentVariable(database ? "VORN_DB_FILE" : "VORN_CONFIG"), path));
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        } else if (problem == QLatin1String("password") || problem == QLatin1String("port")) {
            QVERIFY(target.open(QIODevice::WriteOnly));
            // The password row leaves the file readable by others through ReadOther below. That is
            // the case whose message must mention chmod 600.
            target.write(problem == QLatin1String("password") ? "[database]\npassword=segredo\n"
                                                              : "[database]\nport=cinco\n");
            target.close();
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
            qputenv("VORN_DB_PORT", QByteArray());
        }
        qputenv(database ? "VORN_DB_FILE" : "VORN_CONFIG", path.toUtf8());
        // Returns empty bytes when the file cannot be opened, so the missing, folder and
        // unreadable cases compare as empty both before and after the run.
        const auto bytes = [](const QString &name) {
            QFile f(name);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = bytes(path);

        ModalDriver driver;
        driver.expectError();
        const int exitCode = IniciaPrograma(*qApp);
        verifyDriver(driver);  // the login window never showed
        // Every row must end with code 1.
        QCOMPARE(exitCode, 1);
        const QString shown = driver.errors().value(0);
        QVERIFY2(shown.contains(message), qPrintable(shown));
        // The port message is the one case not required to contain the file's path.
        if (problem != QLatin1String("port"))
            QVERIFY2(shown.contains(path), qPrintable(shown));
        // A file that is refused is left exactly as it was, with no journal beside it.
        QCOMPARE(bytes(path), before);
        // Checks for the journal and WAL side files that SQLite would leave next to a database it
        // had opened.
        for (const char *beside : {"-wal", "-shm", "-journal"})
            QVERIFY2(!QFileInfo::exists(path + QLatin1String(beside)), beside);
        // Nothing was created in the place of a missing file.
        if (problem == QLatin1String("missing") || problem == QLatin1String("no folder"))
            QVERIFY(!QFileInfo::exists(path) && !QFileInfo::exists(QFileInfo(path).path() + "/vorn.sqlite-wal"));
    }

    // Builds the main window directly, with a data module from the loaded settings and an empty
    // session context. Checks its title, size, background, menus and status bar without running
    // the program.
    void mainWindowMenu()
    {
        TDM dm(ConnectionSettings::load());
        TFPrincipal w(&dm, SessionContext());
        QCOMPARE(w.windowTitle(), QStringLiteral("Vorlane - Tramix"));
        QCOMPARE(w.size(), QSize(696, 395));
        QCOMPARE(w.centralWidget()->palette().color(QPalette::Window), QColor(120, 160, 200));

        QStringList titles;
        for (QAction *a : w.menuBar()->actions())
            titles << a->text();
        // The menu titles are compared exactly, including their padding blanks.
        QCOMPARE(titles, (QStringList{"   Principal   ", "Relatórios", "    Ajuda    "}));

        struct Entry
        {
            QAction *item;
            const char *caption;
            bool enabled;
        };
        const Entry entries[] = {
            {controle<QAction>(&w, "CadastrodeProcessos1"), "Cadastro de Processos", true},
            {controle<QAction>(&w, "CadastrodeTiposdeProcesso1"), "Cadastro de Tipos de Processo", true},
            {controle<QAction>(&w, "CadastrodeComunidadeExterna1"), "Cadastro de Comunidade Externa", true},
            {controle<QAction>(&w, "CadastrodeTramitaes1"), "Tramitações de Processos", true},
            {controle<QAction>(&w, "MovimentaodeProcessos1"), "Visualizar Movimentação de Processos", true},
            {controle<QAction>(&w, "ProcessosnoSetor1"), "Processos no Setor", true},
            {controle<QAction>(&w, "VisualizarSetoresdoVorlane1"), "Visualizar Setores do Vorlane", true},
            {controle<QAction>(&w, "Sair1"), "Sair", true},
            {controle<QAction>(&w, "EtiquetasdeProcessos1"), "Etiquetas de Processos", true},
            {controle<QAction>(&w, "picosdaAjuda1"), "Tópicos da Ajuda", false},
            {controle<QAction>(&w, "Sobre1"), "Sobre ...", true},
        };
        // Every item must have an icon and no shortcut. Only the help-topics item is disabled.
        for (const Entry &e : entries) {
            QCOMPARE(e.item->text(), QString::fromUtf8(e.caption));
            QCOMPARE(e.item->isEnabled(), e.enabled);
            QVERIFY(e.item->shortcut().isEmpty());
            QVERIFY(!e.item->icon().isNull());
        }
        QCOMPARE(controle<QMenu>(&w, "Principal1")->actions().size(), 11);  // eight entries and three separators
        QCOMPARE(controle<QMenu>(&w, "Ajuda1")->actions().size(), 3);

        QStringList panels;
        for (QLabel *label : controle<QStatusBar>(&w, "StatusBar1")->findChildren<QLabel *>())
            panels << label->text();
        // The labels are collected in findChildren order, which the comparison fixes.
        QCOMPARE(panels, (QStringList{"Nome:", "Máquina:", "Horário de Entrada:"}));
    }
};

VORN_PROGRAM_TEST_MAIN(TestStartup)

#include "tst_startup.moc"
