#pragma once

#include "data/Cursor.h"

#include <QString>
#include <QVariant>
#include <memory>

class ModalDriver;
class Session;
class TDM;

// A fresh demo database for the program's windows under test: the program's
// own sessions connect to it through the environment, this test program
// stands for the application in the authorisation tables. A session of the test's own reads and
// changes the database behind the windows' backs.
class ProgramDatabase
{
public:
    ProgramDatabase();
    ~ProgramDatabase();

    Session *db() const { return m_db.get(); }
    // The first column of the first row, or no value.
    QVariant scalar(const QString &sql, const Params &params = {}) const;
    // Makes the statements that name a table fail, as a server refusing them would.
    void renameTable(const QString &from, const QString &to) const;

private:
    std::unique_ptr<Session> m_db;
};

// The same with the program's data module connected to it, which the test
// hands to the windows outside access control as start-up hands them its own.
class ProgramDataModule : public ProgramDatabase
{
public:
    ProgramDataModule();
    ~ProgramDataModule();

    TDM *dm() const { return m_dm.get(); }

private:
    std::unique_ptr<TDM> m_dm;
};

// Fails the running test when the driver met a window it did not expect, or
// when a window it expected never came.
void verifyDriver(const ModalDriver &driver);

// The main() of a test that starts the program in its own process: the
// program sees the switch as its first argument, the test runner the
// arguments it was given.
#define VORN_PROGRAM_TEST_MAIN(TestClass)                                                                              \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        static int programArgc = 2;                                                                                    \
        static char programSwitch[] = "//OEPMOT";                                                                      \
        static char *programArgv[] = {argv[0], programSwitch, nullptr};                                                \
        QApplication app(programArgc, programArgv);                                                                    \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
