/*
 * Builds the database fixture for window tests and the variant that also owns the program's data
 * module. The base constructor makes a fresh database, exports its settings to the environment and
 * opens the test's own auto-committing session. Only after that does the derived class build its
 * data module from the loaded settings. verifyDriver turns a ModalDriver's record into test
 * failures.
 */
#include "ProgramDatabase.h"

#include "ModalDriver.h"
#include "TestDatabase.h"

#include "access/Autorizacao.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/UDm.h"
#include "registry/UMasterCad.h"
#include <QApplication>
#include <QPointer>

#include <QCoreApplication>
#include <QtTest>

ProgramDatabase::ProgramDatabase()
{
    const ConnectionSettings settings = TestDatabase::fresh();
    TestDatabase::exportToEnvironment(settings);
    // Auto-commit, so each change the test makes is seen at once by the program's own sessions.
    m_db = TestDatabase::session(settings, true);
    // Stored in lower case: the look-up ignores case.
    m_db->execute(QStringLiteral("UPDATE VORN_APLICACOES SET EXECUTAVEL = :E WHERE CODAPLICACAO = 7"),
                  {{"E",
                    NomeAplicacao(QCoreApplication::applicationFilePath(), QCoreApplication::arguments()).toLower()}});
}

// Defined here, where Session is a complete type, as the unique_ptr's deleter needs.
ProgramDatabase::~ProgramDatabase() = default;

QVariant ProgramDatabase::scalar(const QString &sql, const Params &params) const
{
    return TestDatabase::scalar(*m_db, sql, params);
}

void ProgramDatabase::renameTable(const QString &from, const QString &to) const
{
    // SQLite would otherwise refuse to rename a table that views name.
    if (TestDatabase::backend() == ConnectionSettings::Backend::Sqlite)
        m_db->execute(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    m_db->execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to));
}

// The base constructor has already exported the settings, so ConnectionSettings::load() reaches
// the fresh database.
ProgramDataModule::ProgramDataModule() : m_dm(std::make_unique<TDM>(ConnectionSettings::load()))
{ }

ProgramDataModule::~ProgramDataModule()
{
    // Registry windows a test left open go before the data module they read.
    QList<QPointer<QWidget>> left;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TMasterCad *>(w))
            left << w;
    // QPointer turns a window already deleted along with an earlier one into null, and deleting
    // null does nothing; the data module goes only after this body.
    for (const QPointer<QWidget> &w : left)
        delete w.data();
}

void verifyDriver(const ModalDriver &driver)
{
    QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures().join(u'\n')));
    QVERIFY2(driver.allHandled(), "a window that the test expected never appeared");
}
