// Printing through the system's print service: a CUPS scheduler of the
// test's own with a cups-pdf queue, chosen in the preview's print dialog as a
// person would choose it. The PDF that the queue writes holds every label's
// number, and every word of the cover sheet, where the report engine puts
// them, to 0.3 mm. The queue's filters convert the fonts, and with them the
// heights that pdftotext gives a word's box, so a word is found by its text
// and left edge, and its place is checked on the ink of the rendered pages
// against the PDF that the engine writes itself.

#include "Controles.h"
#include "CupsServer.h"
#include "ModalDriver.h"
#include "PdfWords.h"

#include "dossier/ImprimeFolhaDeRosto.h"
#include "dossier/LayoutEtiquetas.h"
#include "dossier/LoteEtiquetas.h"
#include "report/BandPlacement.h"
#include "report/ReportOutput.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const FolhaDeRosto kFolha{QStringLiteral("MARIA DA SILVA SAURO"),
                          QStringLiteral("Solicita a revisão da nota final da disciplina de cálculo"),
                          QStringLiteral("54321.000123/2005-60"), QStringLiteral("13/12/2026"),
                          QStringLiteral("PROTOCOLO GERAL")};

constexpr double kTolerance = 0.3;  // mm
constexpr double kDpi = 300;

// The printed word with a text that starts within the tolerance of a left
// edge and overlaps a height, or null.
const PdfWord *printedWord(const QVector<PdfWord> &words, int page, const QString &text, double left, double top,
                           double bottom)
{
    for (const PdfWord &w : words)
        if (w.page == page && w.text == text && qAbs(w.left - left) <= kTolerance && w.top < bottom && w.bottom > top)
            return &w;
    return nullptr;
}

QString describe(const QRectF &r)
{
    return QStringLiteral("%1,%2-%3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// Every word of the written PDF is in the printed one, and its ink lies where
// the written PDF's does, to the tolerance.
void printedAsWritten(const QString &printed, const QString &written)
{
    const QVector<PdfWord> expected = pdfWords(written), got = pdfWords(printed);
    QCOMPARE(got.size(), expected.size());
    QHash<int, std::pair<QImage, QImage>> pages;
    for (const PdfWord &w : expected) {
        QVERIFY2(printedWord(got, w.page, w.text, w.left, w.top, w.bottom),
                 qPrintable(QStringLiteral("%1 not printed at %2, %3 on page %4")
                                .arg(w.text)
                                .arg(w.left)
                                .arg(w.top)
                                .arg(w.page + 1)));
        if (!pages.contains(w.page))
            pages.insert(w.page, {pdfPage(written, w.page, kDpi), pdfPage(printed, w.page, kDpi)});
        const double px = kDpi / 25.4;
        const QRect box(qFloor(w.left * px), qFloor(w.top * px), qCeil((w.right - w.left) * px),
                        qCeil((w.bottom - w.top) * px));
        const QRectF a = inkBox(pages[w.page].first.copy(box), kDpi), b = inkBox(pages[w.page].second.copy(box), kDpi);
        QVERIFY2(!a.isEmpty() && !b.isEmpty() && qAbs(a.left() - b.left()) <= kTolerance
                     && qAbs(a.top() - b.top()) <= kTolerance && qAbs(a.right() - b.right()) <= kTolerance
                     && qAbs(a.bottom() - b.bottom()) <= kTolerance,
                 qPrintable(QStringLiteral("%1 on page %2: ink %3 written, %4 printed")
                                .arg(w.text)
                                .arg(w.page + 1)
                                .arg(describe(a), describe(b))));
    }
}

}  // namespace

class TestImpressaoCups : public QObject
{
    Q_OBJECT

    std::unique_ptr<CupsServer> m_cups;
    QString m_fila;
    QTemporaryDir m_dir;

    // Answers the print dialog: the test's queue chosen in the printer list, then the accept button.
    void choosesTheQueue(ModalDriver &driver, bool &chosen)
    {
        driver.then([this, &chosen](QWidget *w) {
            auto *dialog = qobject_cast<QPrintDialog *>(w);
            if (!dialog)
                return w->close(), void();
            for (QComboBox *printers : dialog->findChildren<QComboBox *>()) {
                const int i = printers->findText(m_fila);
                if (i >= 0) {
                    printers->setCurrentIndex(i);
                    chosen = true;
                    break;
                }
            }
            if (!chosen)
                return dialog->reject();
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            for (QAbstractButton *b : buttons->buttons())
                if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    return QTest::mouseClick(b, Qt::LeftButton);
            dialog->reject();
        });
        driver.thenWindow("QProgressDialog", [](QWidget *) {});  // may come and go before it is seen
    }

    // The one PDF that the queue wrote, once every job is done.
    QString printedPdf()
    {
        [&] { QVERIFY2(m_cups->waitForJobs(180000), qPrintable("jobs left after 180 s:\n" + m_cups->log())); }();
        const QStringList files = QDir(m_cups->outputFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        [&] { QVERIFY2(files.size() == 1, qPrintable(files.join(u' ') + u'\n' + m_cups->log())); }();
        return files.isEmpty() ? QString() : QDir(m_cups->outputFolder()).filePath(files.constFirst());
    }

    void clearOutput()
    {
        QDir out(m_cups->outputFolder());
        for (const QString &file : out.entryList(QDir::Files))
            out.remove(file);
    }

private slots:
    void initTestCase()
    {
        const QString missing = CupsServer::missing();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        m_cups = std::make_unique<CupsServer>();
        const QString error = m_cups->start();
        if (!error.isEmpty())
            QSKIP(qPrintable(QStringLiteral("CUPS cannot start here: ") + error));
        m_fila = QStringLiteral("vorn-teste-%1").arg(QCoreApplication::applicationPid());
        const QString queue = m_cups->addPdfQueue(m_fila);
        QVERIFY2(queue.isEmpty(), qPrintable(queue));
        // The print dialog and the print engine ask this scheduler, not the system's.
        qputenv("CUPS_SERVER", QFile::encodeName(m_cups->socket()));
    }

    void cleanupTestCase() { m_cups.reset(); }

    void labelsPrintAtTheirPlaces_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("quantidade");
        QTest::newRow("sheet 1, 27 numbers on 2 pages") << 1 << 27;
        QTest::newRow("sheet 2, 21 numbers on 2 pages") << 2 << 21;
    }
    void labelsPrintAtTheirPlaces()
    {
        QFETCH(int, tipo);
        QFETCH(int, quantidade);
        clearOutput();
        LoteEtiquetas lote;
        lote.setStringList(NumerosDoLote("54321", "2005", "123", QString::number(quantidade)));
        const ReportLayout layout = tipo == 1 ? LayoutEtiqueta1() : LayoutEtiqueta2();
        const ReportRenderer report(layout, &lote);
        ReportPreview preview(report);
        preview.show();
        ModalDriver driver;
        bool chosen = false;
        choosesTheQueue(driver, chosen);
        controle<QAction>(&preview, "actImprimir")->trigger();
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures().join(u'\n')));
        QVERIFY2(chosen, "the print dialog does not list the test's queue");

        const QString pdf = printedPdf();
        QVERIFY(!pdf.isEmpty());
        const QSizeF paper = pdfPageSize(pdf);
        QVERIFY2(qAbs(paper.width() - 612) < 1 && qAbs(paper.height() - 792) < 1,  // Letter
                 qPrintable(QStringLiteral("%1 x %2 pt").arg(paper.width()).arg(paper.height())));
        const QVector<PdfWord> words = pdfWords(pdf);
        QCOMPARE(words.size(), 3 * quantidade);
        const TextBox &numero = layout.band.texts.front();
        for (int label = 0; label < 3 * quantidade; ++label) {
            const BandPlace place = placeBand(layout, label);
            const QPointF at = place.topLeft + QPointF(numero.left, numero.top);
            QVERIFY2(printedWord(words, place.page, lote.stringList().at(label / 3), at.x(), at.y(),
                                 at.y() + numero.height),
                     qPrintable(QStringLiteral("label %1: its number is not at %2, %3 on page %4")
                                    .arg(label + 1)
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(place.page + 1)));
        }
        const QString written = m_dir.filePath(QStringLiteral("etiquetas.pdf"));
        QVERIFY(writePdf(report, written, {0, report.pageCount() - 1}));
        printedAsWritten(pdf, written);
    }

    void coverSheetPrintsAsWritten()
    {
        // From the dossier window's path: the cover sheet's preview, Ctrl+P, the queue.
        clearOutput();
        ModalDriver driver;
        driver.then([](QWidget *w) {
            auto *preview = qobject_cast<ReportPreview *>(w);
            if (preview)
                controle<QAction>(preview, "actImprimir")->trigger();
            w->close();
        });
        bool chosen = false;
        choosesTheQueue(driver, chosen);
        VisualizaFolhaDeRosto(kFolha, nullptr);
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures().join(u'\n')));
        QVERIFY2(chosen, "the print dialog does not list the test's queue");
        const QString pdf = printedPdf();
        QVERIFY(!pdf.isEmpty());

        const QString written = m_dir.filePath(QStringLiteral("folha.pdf"));
        SalvaFolhaDeRostoPdf(kFolha, written);
        printedAsWritten(pdf, written);
    }
};

QTEST_MAIN(TestImpressaoCups)
#include "tst_impressaocups.moc"
