// The label window, driven as a person would, on the embedded database and
// on PostgreSQL: the units each profile sees, the typed values, the refusals
// and the preview of the batch.

#include "Controles.h"
#include "ModalDriver.h"
#include "ProgramDatabase.h"

#include "app/UPrincipal.h"
#include "data/RecordSet.h"
#include "data/Session.h"
#include "data/SessionContext.h"
#include "data/UDm.h"
#include "dossier/LoteEtiquetas.h"
#include "dossier/NumeroProcesso.h"
#include "dossier/U_EtqProcessos.h"
#include "report/BandPlacement.h"
#include "report/PageView.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace {

// Replaces an edit's text by typed keys. Select-all and Delete empty the edit first, and the
// edit's length limit then applies to each keystroke as it would for a person typing.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The texts the combo lists, in their order.
QStringList siglas(QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

// What the preview of a print showed.
struct Preview
{
    // shown stays false unless a ReportPreview appeared. pages starts at -1, so a preview that was
    // never read differs from one with zero pages.
    bool shown = false;
    bool maximised = false;
    int pages = -1;
    int labelsPerPage = 0;
    QStringList numeros;
    QStringList curtos;  // what the barcodes hold, where the sheet has them
    bool canPrint = false;
};

}  // namespace

// Each test builds a fresh ProgramDataModule in init and drops it in cleanup. It sets m_contexto
// through login, then opens the label window on the fixture's data module with that context.
class TestEtqProcessos : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramDataModule> m_fixture;
    // Whom the windows this test opens work for.
    SessionContext m_contexto;

    // Starts from an empty SessionContext so nothing from an earlier login carries over, then sets
    // only the profile and the unit code.
    void login(const QString &perfil, int codUnidade)
    {
        m_contexto = SessionContext();
        m_contexto.Perfil = perfil;
        m_contexto.CodUnidade = codUnidade;
    }

    // Answers the preview that "IMPRIMIR" opens with what it shows, and closes it.
    void expectPreview(ModalDriver &driver, Preview &seen)
    {
        driver.then([&seen](QWidget *w) {
            auto *preview = qobject_cast<ReportPreview *>(w);
            // Any window that is not the preview is closed, and the rest of the callback is
            // skipped.
            if (!preview)
                return w->close(), void();
            seen.shown = true;
            seen.maximised = preview->isMaximized();
            // The page count comes from the preview's PageView child named Paginas, and
            // labelsPerPage is counted from the report layout.
            seen.pages = controle<PageView>(preview, "Paginas")->pageCount();
            seen.labelsPerPage = bandsPerPage(preview->report().layout());
            const QAbstractItemModel *data = preview->report().data();
            // numeros takes column 0 of each data row.
            for (int row = 0; row < data->rowCount(); ++row)
                seen.numeros << data->index(row, 0).data().toString();
            // For each barcode box, the column whose header matches the box's column name is read
            // in every row. When the sheet has no barcodes, curtos stays empty.
            for (const BarcodeBox &box : preview->report().layout().band.barcodes)
                for (int row = 0; row < data->rowCount(); ++row)
                    for (int column = 0; column < data->columnCount(); ++column)
                        if (data->headerData(column, Qt::Horizontal).toString() == box.column)
                            seen.curtos << data->index(row, column).data().toString();
            // canPrint needs both printing and saving to PDF to be enabled.
            seen.canPrint = controle<QAction>(preview, "actImprimir")->isEnabled()
                            && controle<QAction>(preview, "actSalvarPdf")->isEnabled();
            // Closing through actFechar ends the preview, so the click in print() can return.
            controle<QAction>(preview, "actFechar")->trigger();
        });
    }

    // Presses "IMPRIMIR" and answers the preview.
    Preview print(TFormEtqProcessos &w)
    {
        // The answer to the preview is set on the driver before the click that opens it.
        ModalDriver driver;
        Preview seen;
        expectPreview(driver, seen);
        QTest::mouseClick(controle<QPushButton>(&w, "Button1"), Qt::LeftButton);
        verifyDriver(driver);
        return seen;
    }

    // Types the first sequence and the quantity, presses "IMPRIMIR" and answers the preview.
    Preview printRun(TFormEtqProcessos &w, const QString &inicial, const QString &quantidade)
    {
        retype(controle<QLineEdit>(&w, "LabeledEditNumInicial"), inicial);
        retype(controle<QLineEdit>(&w, "LabeledEditQuantidade"), quantidade);
        return print(w);
    }

private slots:
    // A fresh fixture for each test, so the UPDATE and the renamed table in later tests do not
    // reach other tests.
    void init() { m_fixture = std::make_unique<ProgramDataModule>(); }
    void cleanup() { m_fixture.reset(); }

    void windowOnOpening()
    {
        login(QStringLiteral("G"), 1);
        TFormEtqProcessos w(m_fixture->dm(), m_contexto);
        QCOMPARE(w.windowTitle(), QStringLiteral("ETIQUETAS DE PROCESSOS"));
        QCOMPARE(w.size(), QSize(438, 333));
        QCOMPARE(controle<QGroupBox>(&w, "GroupBox1")->title(), QStringLiteral("ETIQUETA DE PROCESSOS:"));
        QVERIFY(controle<QGroupBox>(&w, "GroupBox1")->font().bold());
        QCOMPARE(controle<QComboBox>(&w, "DBLookupComboBox2")->width(), 410);
        QCOMPARE(controle<QComboBox>(&w, "DBLookupComboBox2")->font().pointSize(), 10);
        // For each labelled edit: its starting text, its length limit, and a label named after the
        // edit with Label appended, set as its buddy and placed above it.
        const struct
        {
            QLineEdit *edit;
            const char *label;
            const char *text;
            int maxLength;
        } edits[] = {
            {controle<QLineEdit>(&w, "LabeledEditAno"), "Ano:", "2011", 4},
            {controle<QLineEdit>(&w, "LabeledEditNumInicial"), "Número Inicial:", "", 6},
            {controle<QLineEdit>(&w, "LabeledEditQuantidade"), "Quantidade:", "0", 6},
        };
        for (const auto &e : edits) {
            QCOMPARE(e.edit->text(), QString::fromUtf8(e.text));
            QCOMPARE(e.edit->maxLength(), e.maxLength);
            auto *label = w.findChild<QLabel *>(e.edit->objectName() + QStringLiteral("Label"));
            QVERIFY(label && label->text() == QString::fromUtf8(e.label) && label->buddy() == e.edit);
            QVERIFY(label->y() < e.edit->y());
            QVERIFY(!label->font().bold() && !e.edit->font().bold());
        }
        QCOMPARE(controle<QGroupBox>(&w, "RadioGroupTipoEtiqueta")->title(), QStringLiteral("Etiqueta"));
        QCOMPARE(controle<QRadioButton>(&w, "RadioEtiqueta1")->text(), QStringLiteral("Etiqueta 1 "));
        QCOMPARE(controle<QRadioButton>(&w, "RadioEtiqueta2")->text(),
                 QStringLiteral("Etiqueta 2 (38,2 mm  X 21,2) mm"));
        QCOMPARE(controle<QRadioButton>(&w, "RadioEtiqueta3")->text(),
                 QStringLiteral("Etiqueta 3 (com código de barras)"));
        QVERIFY(controle<QRadioButton>(&w, "RadioEtiqueta2")->y() < controle<QRadioButton>(&w, "RadioEtiqueta3")->y()
                && controle<QRadioButton>(&w, "RadioEtiqueta3")->geometry().bottom()
                       < controle<QGroupBox>(&w, "RadioGroupTipoEtiqueta")->height());
        QVERIFY(controle<QGroupBox>(&w, "RadioGroupTipoEtiqueta")->geometry().bottom()
                < controle<QPushButton>(&w, "Button1")->y());
        QVERIFY(controle<QRadioButton>(&w, "RadioEtiqueta1")->isChecked());
        QVERIFY(!controle<QGroupBox>(&w, "RadioGroupTipoEtiqueta")->font().bold()
                && !controle<QComboBox>(&w, "DBLookupComboBox2")->font().bold());
        QCOMPARE(controle<QPushButton>(&w, "Button1")->text(), QStringLiteral("IMPRIMIR"));
        QCOMPARE(controle<QPushButton>(&w, "Button2")->text(), QStringLiteral("FECHAR"));
        // Typing past the maximum length keeps the first characters.
        w.show();
        retype(controle<QLineEdit>(&w, "LabeledEditAno"), QStringLiteral("200512"));
        QCOMPARE(controle<QLineEdit>(&w, "LabeledEditAno")->text(), QStringLiteral("2005"));
    }

    void unitsByProfile_data()
    {
        QTest::addColumn<QString>("perfil");
        QTest::addColumn<int>("codUnidade");
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QString>("chosen");
        const QStringList all{"REITORIA", "CAMPUS-CENTRO", "CAMPUS-ORLIM", "CAIXA", "CAMPUS-SERRA"};
        // Profile U lists only its own unit. G, A and an unknown profile list all units, with
        // their own unit chosen.
        QTest::newRow("U sees the own unit only") << "U" << 2 << QStringList{"CAMPUS-CENTRO"} << "CAMPUS-CENTRO";
        QTest::newRow("G sees all, the own chosen") << "G" << 3 << all << "CAMPUS-ORLIM";
        QTest::newRow("A sees all, the own chosen") << "A" << 5 << all << "CAMPUS-SERRA";
        // A unit code of -1 matches no unit, so the first in the list is chosen.
        QTest::newRow("no unit: the first chosen") << "X" << -1 << all << "REITORIA";
    }
    void unitsByProfile()
    {
        QFETCH(QString, perfil);
        QFETCH(int, codUnidade);
        login(perfil, codUnidade);
        TFormEtqProcessos w(m_fixture->dm(), m_contexto);
        QTEST(siglas(controle<QComboBox>(&w, "DBLookupComboBox2")), "units");
        QTEST(controle<QComboBox>(&w, "DBLookupComboBox2")->currentText(), "chosen");
        // The unit query behind the combo also stands on the chosen unit, so the combo and the
        // data module agree.
        QTEST(m_fixture->dm()->QryUnidadesSIGLA->asString(), "chosen");
    }

    void printsTheBatchInAMaximisedPreview()
    {
        login(QStringLiteral("G"), 1);
        TFormEtqProcessos w(m_fixture->dm(), m_contexto);
        w.show();
        // The second unit (protocol code 23456), chosen with the keyboard.
        controle<QComboBox>(&w, "DBLookupComboBox2")->setFocus();
        QTest::keyClick(controle<QComboBox>(&w, "DBLookupComboBox2"), Qt::Key_Down);
        QCOMPARE(m_fixture->dm()->QryUnidadesSIGLA->asString(), QStringLiteral("CAMPUS-CENTRO"));
        // A year typed as 5 appears as 0005 in the process number.
        retype(controle<QLineEdit>(&w, "LabeledEditAno"), QStringLiteral("5"));
        retype(controle<QLineEdit>(&w, "LabeledEditNumInicial"), QStringLiteral("123"));
        retype(controle<QLineEdit>(&w, "LabeledEditQuantidade"), QStringLiteral("21"));
        QTest::mouseClick(controle<QRadioButton>(&w, "RadioEtiqueta2"), Qt::LeftButton);

        const Preview seen = print(w);
        QVERIFY(seen.shown && seen.maximised && seen.canPrint);
        // Sheet 2 holds 60 labels per page.
        QCOMPARE(seen.labelsPerPage, 60);
        QCOMPARE(seen.pages, 2);  // 63 labels
        QCOMPARE(seen.numeros.size(), 21);
        QCOMPARE(seen.numeros.first(), FormataNumeroProcesso(QStringLiteral("23456"), 123, QStringLiteral("0005")));
        QVERIFY(seen.numeros.first().startsWith(QLatin1String("23456.000123/0005-")));
        // 21 numbers starting at 123 end at 143.
        QVERIFY(seen.numeros.last().startsWith(QLatin1String("23456.000143/0005-")));
        // The batch exists only while it is printed.
        QCOMPARE(controle<LoteEtiquetas>(&w, "Lote")->rowCount(), 0);
    }

    void firstSheetByDefault()
    {
        login(QStringLiteral("U"), 1);
        TFormEtqProcessos w(m_fixture->dm(), m_contexto);
        w.show();
        const Preview seen = printRun(w, QStringLiteral("123"), QStringLiteral("2"));
        // Sheet 1, chosen by default, holds 80 labels per page.
        QCOMPARE(seen.labelsPerPage, 80);
        // Without a typed year the default 2011 is used, and unit 1's protocol code 54321 starts
        // each number; the check digits come from CalculaDV.
        QCOMPARE(seen.numeros, (QStringList{"54321.000123/2011-" + CalculaDV(54321, 123, "2011"),
                                            "54321.000124/2011-" + CalculaDV(54321, 124, "2011")}));
    }

    void thirdSheetCarriesTheBarcodes()
    {
        login(QStringLiteral("U"), 1);
        TFormEtqProcessos w(m_fixture->dm(), m_contexto);
        w.show();
        retype(controle<QLineEdit>(&w, "LabeledEditAno"), QStringLiteral("2005"));
        QTest::mouseClick(controle<QRadioButton>(&w, "RadioEtiqueta3"), Qt::LeftButton);
        QVERIFY(controle<QRadioButton>(&w, "RadioEtiqueta3")->isChecked()
                && !controle<QRadioButton>(&w, "RadioEtiqueta1")->isChecked());
        const Preview seen = printRun(w, QStringLiteral("123"), QStringLiteral("11"));
        QVERIFY(seen.shown && seen.maximised && seen.canPrint);
        // Sheet 3 holds 30 labels per page. Its barcodes carry only the sequence and the year, as
        // in 000123/2005, without the unit code or check digits.
        QCOMPARE(seen.labelsPerPage, 30);
        QCOMPARE(seen.pages, 2);  // 33 labels
        QCOMPARE(seen.numeros.first(), QStringLiteral("54321.000123/2005-60"));
        QCOMPARE(seen.curtos.first(), QStringLiteral("000123/2005"));
        QCOMPARE(seen.curtos.last(), QStringLiteral("000133/2005"));
    }

    void quantityZeroPrintsNothing()
    {
        login(QStringLiteral("G"), 1);
        TFormEtqProcessos w(m_fixture->dm(), m_contexto);
        w.show();
        // The quantity keeps its starting 0.
        retype(controle<QLineEdit>(&w, "LabeledEditNumInicial"), QStringLiteral("1"));
        const Preview seen = print(w);
        // A preview still opens, but with no pages and with printing disabled.
        QCOMPARE(seen.pages, 0);
        QVERIFY(seen.numeros.isEmpty());
        QVERIFY(!seen.canPrint);
    }

    void refusedBeforeAnythingIsPrinted_data()
    {
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("message");
        // Each refusal quotes the bad text: an empty first number, a letter in the year, or a
        // blank inside the quantity.
        QTest::newRow("empty first") << "2011"
                                     << ""
                                     << "1"
                                     << "'' não é um valor inteiro válido";
        QTest::newRow("year with a letter") << "20x1"
                                            << "1"
                                            << "1"
                                            << "'20x1' não é um valor inteiro válido";
        QTest::newRow("quantity with a blank inside") << "2011"
                                                      << "1"
                                                      << "1 0"
                                                      << "'1 0' não é um valor inteiro válido";
        // 11 numbers from 999990 end at 1000000, past the six-digit sequence, and the message
        // names both ends.
        QTest::newRow("past 999999")
            << "2011"
            << "999990"
            << "11"
            << "Os números vão de 999990 a 1000000, mas a sequência de um processo vai de 000000 a 999999.\n"
               "Corrija o Número Inicial ou a Quantidade.";
    }
    void refusedBeforeAnythingIsPrinted()
    {
        QFETCH(QString, ano);
        QFETCH(QString, inicial);
        QFETCH(QString, quantidade);
        login(QStringLiteral("G"), 1);
        TFormEtqProcessos w(m_fixture->dm(), m_contexto);
        w.show();
        retype(controle<QLineEdit>(&w, "LabeledEditAno"), ano);
        retype(controle<QLineEdit>(&w, "LabeledEditNumInicial"), inicial);
        retype(controle<QLineEdit>(&w, "LabeledEditQuantidade"), quantidade);
        ModalDriver driver;
        // The driver answers one error box and keeps its text for errors().
        driver.expectError();
        // No preview follows the error: the driver fails on any window it does not expect.
        QTest::mouseClick(controle<QPushButton>(&w, "Button1"), Qt::LeftButton);
        verifyDriver(driver);
        QTEST(driver.errors().value(0), "message");
        // After the refusal no batch rows are left and the window stays open.
        QCOMPARE(controle<LoteEtiquetas>(&w, "Lote")->rowCount(), 0);
        QVERIFY(w.isVisible());
    }

    void unitWithoutAFiveDigitCodeIsRefused()
    {
        // With a four-digit protocol code on unit 1, the refusal quotes an empty text, the same
        // message as an empty number.
        m_fixture->db()->execute(
            QStringLiteral("UPDATE VORN_UNIDADES SET COD_UNID_PROTOCOLIZADORA = 5432 WHERE CODUNIDADE = 1"));
        login(QStringLiteral("U"), 1);
        TFormEtqProcessos w(m_fixture->dm(), m_contexto);
        w.show();
        retype(controle<QLineEdit>(&w, "LabeledEditNumInicial"), QStringLiteral("1"));
        retype(controle<QLineEdit>(&w, "LabeledEditQuantidade"), QStringLiteral("1"));
        ModalDriver driver;
        driver.expectError();
        QTest::mouseClick(controle<QPushButton>(&w, "Button1"), Qt::LeftButton);
        verifyDriver(driver);
        QCOMPARE(driver.errors().value(0), QStringLiteral("'' não é um valor inteiro válido"));
    }

    void unreadableUnitsAreReportedByTheMainWindow()
    {
        // With the units table renamed the units cannot be read. The error comes from triggering
        // the main window's menu action, and its text names the table.
        m_fixture->renameTable(QStringLiteral("VORN_UNIDADES"), QStringLiteral("VORN_UNIDADES_X"));
        login(QStringLiteral("G"), 1);
        TFPrincipal main(m_fixture->dm(), m_contexto);
        ModalDriver driver;
        driver.expectError();
        controle<QAction>(&main, "EtiquetasdeProcessos1")->trigger();
        verifyDriver(driver);
        QVERIFY(driver.errors().value(0).contains(QLatin1String("VORN_UNIDADES"), Qt::CaseInsensitive));
    }

    // Opened from the main menu, the window works for the main window's user:
    // a profile "U" of CAMPUS-CENTRO sees its own unit only.
    void openedFromTheMainMenuAndClosed()
    {
        login(QStringLiteral("U"), 2);
        TFPrincipal main(m_fixture->dm(), m_contexto);
        QVERIFY(controle<QAction>(&main, "EtiquetasdeProcessos1")->isEnabled());
        ModalDriver driver;
        bool opened = false;
        QStringList units;
        // The callback records whether the window opened modally and which units it lists, then
        // presses FECHAR.
        driver.then([&opened, &units](QWidget *w) {
            auto *etiquetas = qobject_cast<TFormEtqProcessos *>(w);
            opened = etiquetas && etiquetas->isModal();
            if (!etiquetas)
                return;
            units = siglas(controle<QComboBox>(etiquetas, "DBLookupComboBox2"));
            QTest::mouseClick(controle<QPushButton>(etiquetas, "Button2"), Qt::LeftButton);
        });
        controle<QAction>(&main, "EtiquetasdeProcessos1")->trigger();
        verifyDriver(driver);
        QVERIFY(opened);
        QCOMPARE(units, QStringList{"CAMPUS-CENTRO"});
        // After FECHAR, no label window remains as a child of the main window.
        QVERIFY(!main.findChild<TFormEtqProcessos *>());
    }
};

// QTEST_MAIN creates the application object the widgets need.
QTEST_MAIN(TestEtqProcessos)
#include "tst_etqprocessos.moc"
