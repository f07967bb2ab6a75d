// The authorisation rules that need no window: the application's name and
// what a profile letter means for the unit.

#include "access/Autorizacao.h"

#include <QtTest>

// Checks two rules that need no window: how NomeAplicacao builds the application's name from the
// program path and command line, and how ModoDoPerfil turns a profile letter into a ModoUnidade.
// Each test slot reads its rows from the matching _data slot. The name rule is only applied when
// the switch is the first argument after the program. It then drops the last seven characters of
// the file name, upper-cases the rest and appends EXE. For example, Protocolo.exe loses "o.exe"
// plus two more characters, leaving PROTOC, which becomes PROTOCEXE.
class TestAutorizacao : public QObject
{
    Q_OBJECT

private slots:
    void nomeAplicacao_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("name");
        const QStringList withSwitch{"prog", "//OEPMOT"};
        // Protocolo.vorlane is 17 characters long, so dropping seven leaves "Protocolo.", and that
        // gives PROTOCOLO.EXE; a name shorter than seven characters keeps nothing but EXE.
        QTest::newRow("the built program") << "/opt/vorn/Protocolo.vorlane" << withSwitch << "PROTOCOLO.EXE";
        QTest::newRow("seven characters give way to exe") << "ABCD.abcdefg" << withSwitch << "ABCD.EXE";
        QTest::newRow("a Windows-style name keeps dropping seven")
            << "C:/Sistemas/Protocolo.exe" << withSwitch << "PROTOCEXE";
        QTest::newRow("shorter than seven") << "/bin/abc" << withSwitch << "EXE";
        QTest::newRow("without the switch the name stands")
            << "/opt/vorn/Protocolo.vorlane" << QStringList{"prog"} << "Protocolo.vorlane";
        QTest::newRow("switch not first")
            << "/opt/vorn/Protocolo.vorlane" << QStringList{"prog", "x", "//OEPMOT"} << "Protocolo.vorlane";
    }

    void nomeAplicacao()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, arguments);
        QFETCH(QString, name);
        QCOMPARE(NomeAplicacao(path, arguments), name);
    }

    void modoDoPerfil_data()
    {
        QTest::addColumn<QString>("perfil");
        QTest::addColumn<int>("modo");
        // Only the upper-case letters A, U, C, G and D map to a mode; anything else, including
        // lower case and the empty string, gives Nenhuma. The mode is stored as int because that
        // is the column's declared type.
        QTest::newRow("A") << "A" << int(ModoUnidade::Escolher);
        QTest::newRow("U") << "U" << int(ModoUnidade::Informar);
        QTest::newRow("C") << "C" << int(ModoUnidade::Propria);
        QTest::newRow("G") << "G" << int(ModoUnidade::Propria);
        QTest::newRow("D") << "D" << int(ModoUnidade::Propria);
        QTest::newRow("lower-case a") << "a" << int(ModoUnidade::Nenhuma);
        QTest::newRow("other letter") << "X" << int(ModoUnidade::Nenhuma);
        QTest::newRow("empty") << "" << int(ModoUnidade::Nenhuma);
    }

    void modoDoPerfil()
    {
        QFETCH(QString, perfil);
        QFETCH(int, modo);
        QCOMPARE(int(ModoDoPerfil(perfil)), modo);
    }
};

QTEST_GUILESS_MAIN(TestAutorizacao)
#include "tst_autorizacao.moc"
