// Qt's own translations: the standard dialogs follow the workstation's
// language (Portuguese under pt_BR), while the program's message boxes keep
// the English buttons they are written with.

#include "app/TraducoesDoQt.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

// Looks in Qt's translations directory for the qtbase catalogue of a language code. For example,
// "pt_BR" checks for qtbase_pt_BR.qm. Callers try the full code first and then its first two
// letters, so "es_ES" also counts as present when only qtbase_es.qm is installed.
bool traducoesPresentes(const QString &lingua)
{
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                         + QStringLiteral("/qtbase_%1.qm").arg(lingua));
}

// Installs a language's translations for the length of a test.
class Traducoes
{
public:
    // A null pointer from InstalaTraducoesDoQt means nothing was installed. carregadas reports
    // that case, and the destructor skips it.
    explicit Traducoes(const QLocale &locale) : m_translator(InstalaTraducoesDoQt(locale)) { }
    // Uninstalling on scope exit brings back the untranslated texts. qtTextsFollowTheLanguage
    // checks this after its inner block, so one row's language never leaks into the next row or
    // the next test.
    ~Traducoes()
    {
        if (m_translator) {
            QCoreApplication::removeTranslator(m_translator);
            delete m_translator;
        }
    }
    bool carregadas() const { return m_translator; }

private:
    // Owned by this object from construction until the destructor removes and deletes it.
    QTranslator *m_translator;
};

// Reads the buttons' texts of the next message box into a list, then closes the box.
void leBotoesDaProximaCaixa(QStringList &textos)
{
    // The timer is heap-allocated and armed before the caller opens the box, because this function
    // returns first. The box's modal loop then runs the 20 ms polls. Each poll looks for an active
    // message box and gives up once the 10-second deadline passes. In that case the timer deletes
    // itself and textos stays empty, so the caller's comparison fails instead of the test hanging.
    auto *timer = new QTimer;
    const QDeadlineTimer deadline(10000);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, &textos] {
        // An active modal widget that is not a QMessageBox is treated as no box yet, and polling
        // continues.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box && !deadline.hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        if (!box)
            return;
        for (QAbstractButton *b : box->buttons())
            textos << b->text();
        // Closing ends the box's modal loop, so the caller's call returns and the collected texts
        // can be compared.
        box->close();
    });
    timer->start(20);
}

}  // namespace

class TestTraducoes : public QObject
{
    Q_OBJECT

private slots:
    void qtTextsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pt_BR file dialog")
            << "pt_BR" << QByteArray("QFileDialog") << QByteArray("File &name:") << "&Nome do arquivo:";
        QTest::newRow("pt_BR print dialog")
            << "pt_BR" << QByteArray("QPrintDialog") << QByteArray("Print") << "Imprimir";
        QTest::newRow("pt_BR standard button")
            << "pt_BR" << QByteArray("QPlatformTheme") << QByteArray("Cancel") << "Cancelar";
        QTest::newRow("de standard button")
            << "de_DE" << QByteArray("QPlatformTheme") << QByteArray("Cancel") << "Abbrechen";
        QTest::newRow("es file dialog") << "es_ES" << QByteArray("QFileDialog") << QByteArray("File &name:")
                                        << "&Nombre de fichero:";
    }
    void qtTextsFollowTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        // For "de_DE", the row is skipped only when neither qtbase_de_DE.qm nor qtbase_de.qm
        // exists.
        if (!traducoesPresentes(locale) && !traducoesPresentes(locale.left(2)))
            QSKIP("Qt's translations for this language are not installed (Debian package qt6-translations-l10n)");
        // Before the language is installed, translate returns the source text unchanged. This
        // shows that no translator from an earlier row is still active.
        QCOMPARE(QCoreApplication::translate(context, source), QString::fromLatin1(source));
        {
            // The inner braces bound the translator's life. It is uninstalled at the closing
            // brace, before the comparison that follows.
            const Traducoes traducoes{QLocale(locale)};
            QVERIFY(traducoes.carregadas());
            // QTEST compares against the "expected" column of the current data row.
            QTEST(QCoreApplication::translate(context, source), "expected");
        }
        QCOMPARE(QCoreApplication::translate(context, source), QString::fromLatin1(source));
    }

    void systemLanguageDrivesTheSaveDialog()
    {
        // Run under LANG=pt_BR.UTF-8, as a Brazilian workstation is.
        if (QLocale::system().name() != QLatin1String("pt_BR"))
            QSKIP("the test runs under LANG=pt_BR.UTF-8");
        if (!traducoesPresentes(QStringLiteral("pt_BR")))
            QSKIP("Qt's Brazilian Portuguese translations are not installed (Debian package qt6-translations-l10n)");
        const Traducoes traducoes{QLocale::system()};
        // The non-native dialog is built from Qt widgets, so the children named fileNameLabel and
        // buttonBox exist and carry Qt's translated texts.
        QFileDialog dialog(nullptr, QStringLiteral("Salvar como PDF"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text(),
                 QStringLiteral("&Nome do arquivo:"));
        const auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QCOMPARE(buttons->button(QDialogButtonBox::Save)->text(), QStringLiteral("&Salvar"));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    }

    void programBoxesKeepTheirEnglishButtons_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("pt_BR") << "pt_BR";
        QTest::newRow("es, where Qt's OK is Aceptar") << "es_ES";
    }
    void programBoxesKeepTheirEnglishButtons()
    {
        QFETCH(QString, locale);
        if (!traducoesPresentes(locale) && !traducoesPresentes(locale.left(2)))
            QSKIP("Qt's translations for this language are not installed (Debian package qt6-translations-l10n)");
        const Traducoes traducoes{QLocale(locale)};
        QStringList dialogo;
        // Armed before the call, because MessageBox::Dialogo blocks until the polling closes the
        // box.
        leBotoesDaProximaCaixa(dialogo);
        MessageBox::Dialogo(nullptr, QStringLiteral("Gravar?"), MessageBox::Tipo::Confirmation,
                            MessageBox::Yes | MessageBox::No | MessageBox::Ok | MessageBox::Cancel);
        // Sorting makes the comparison independent of the order in which the platform lays out the
        // buttons.
        dialogo.sort();
        // The texts stay English even with Qt's translator for the row's language installed.
        QCOMPARE(dialogo, (QStringList{"&No", "&Yes", "Cancel", "OK"}));
        // Each of the three single-button boxes must show just "OK", even under es_ES, where the
        // data row notes that Qt's own OK is "Aceptar".
        for (auto caixa : {&MessageBox::Atencao, &MessageBox::Erro, &MessageBox::Simples}) {
            QStringList botoes;
            leBotoesDaProximaCaixa(botoes);
            caixa(nullptr, QStringLiteral("Texto"));
            QCOMPARE(botoes, QStringList{"OK"});
        }
    }
};

QTEST_MAIN(TestTraducoes)
#include "tst_traducoes.moc"
