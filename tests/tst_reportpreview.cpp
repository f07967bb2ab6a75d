// The report preview: opened on a long batch it draws only the pages in
// view; its navigation, zoom, print dialog and PDF export, driven from the
// keyboard and its actions.

#include "Controles.h"
#include "ModalDriver.h"
#include "PdfWords.h"
#include "ProgramDatabase.h"

#include "dossier/ImprimeFolhaDeRosto.h"
#include "dossier/LayoutEtiquetas.h"
#include "dossier/LoteEtiquetas.h"
#include "report/PageView.h"
#include "report/ReportPreview.h"
#include "report/ReportRenderer.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

const FolhaDeRosto kFolha{QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("Pedido de certidão"),
                          QStringLiteral("54321.000123/2005-60"), QStringLiteral("13/12/2026"),
                          QStringLiteral("PROTOCOLO")};

// Answers the save dialog with a file name.
void saveAs(ModalDriver &driver, const QString &fileName)
{
    driver.then([fileName](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog)
            return w->close(), void();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name->setText(fileName);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

// The preview's action of that name.
QAction *action(const ReportPreview &preview, const char *name)
{
    return controle<QAction>(&preview, name);
}

// Shows the preview at a fixed size as the window that takes the keys.
void showActive(ReportPreview &preview)
{
    // A fixed size keeps the geometry checks repeatable. Activation is needed because the actions
    // use window shortcuts, so the key clicks in the tests only reach the preview's actions while
    // it is the active window.
    preview.resize(900, 700);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QApplication::setActiveWindow(&preview);
}

}  // namespace

// Each test builds its own renderer and preview on the stack. Only the temporary folder and the
// label batch live across tests, and the batch is only read after initTestCase fills it.
class TestReportPreview : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    LoteEtiquetas m_lote;  // 20,000 numbers: 750 pages of the first sheet

private slots:
    // Filled once for the whole run. Every test using LayoutEtiqueta1 renders this same batch, so
    // their expected page count of 750 depends on it.
    void initTestCase() { m_lote.setStringList(NumerosDoLote("54321", "2005", "0", "20000")); }

    // The spy is made before show so the first-page signal cannot be missed. count() == 1 covers a
    // signal that already fired while the window was exposed, and wait() covers one that comes
    // later. The last check caps the pages rendered at three out of 750, so opening must not draw
    // the whole batch.
    void longBatchOpensDrawingOnlyThePagesInView()
    {
        const ReportRenderer report(LayoutEtiqueta1(), &m_lote);
        ReportPreview preview(report);
        preview.setWindowState(Qt::WindowMaximized);
        auto *view = controle<PageView>(&preview, "Paginas");
        QSignalSpy shown(view, &PageView::firstPageShown);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QVERIFY(shown.count() == 1 || shown.wait());
        QCOMPARE(view->pageCount(), 750);
        // The label holds only the total, padded with a blank on each side. The current page lives
        // in the spin box beside it, counted from 1.
        QCOMPARE(controle<QLabel>(&preview, "LabelPaginas")->text(), QStringLiteral(" de 750 "));
        QCOMPARE(controle<QSpinBox>(&preview, "edtPagina")->value(), 1);
        // On failure the message shows how many pages were actually drawn.
        QVERIFY2(view->pagesDrawn() <= 3, qPrintable(QString::number(view->pagesDrawn())));
    }

    // Walks the tool bar's actions in order against a table, then checks that the bar and the page
    // view split the window between them.
    void toolBarAboveThePages()
    {
        const ReportRenderer report(LayoutEtiqueta1(), &m_lote);
        ReportPreview preview(report);
        showActive(preview);
        QCOMPARE(preview.windowTitle(), QStringLiteral("Visualização da impressão"));
        auto *bar = controle<QToolBar>(&preview, "ToolBar");
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextOnly);

        // Left to right; a separator has no name, a box its name alone.
        struct Item
        {
            // A null caption marks an embedded widget and a null name marks a separator. The keys
            // text is parsed by QKeySequence, so "" gives the empty sequence expected for the
            // close action.
            const char *name, *caption, *keys, *hint;
            bool checkable, checked;
        };
        // Builds an entry that carries only a name, which the loop below takes for a widget placed
        // in the bar.
        const auto box = [](const char *name) { return Item{name, nullptr, nullptr, nullptr, false, false}; };
        // The order must match bar->actions() exactly, with each {} standing for a separator. Only
        // the three zoom actions are checkable, and only fit-width starts checked. The close
        // action has no shortcut, so its tool tip has no key suffix.
        const Item items[] = {
            {"actImprimir", "Imprimir...", "Ctrl+P", "Imprimir... (Ctrl+P)", false, false},
            {"actSalvarPdf", "Salvar PDF...", "Ctrl+S", "Salvar PDF... (Ctrl+S)", false, false},
            {},
            {"actPrimeira", "|<", "Ctrl+Home", "|< (Ctrl+Home)", false, false},
            {"actAnterior", "<", "PgUp", "< (PgUp)", false, false},
            box("edtPagina"),
            box("LabelPaginas"),
            {"actProxima", ">", "PgDown", "> (PgDown)", false, false},
            {"actUltima", ">|", "Ctrl+End", ">| (Ctrl+End)", false, false},
            {},
            {"actLarguraPagina", "Largura da página", "Ctrl+3", "Largura da página (Ctrl+3)", true, true},
            {"actPaginaInteira", "Página inteira", "Ctrl+2", "Página inteira (Ctrl+2)", true, false},
            {"actTamanhoReal", "100 %", "Ctrl+1", "100 % (Ctrl+1)", true, false},
            {},
            {"actFechar", "Fechar", "", "Fechar", false, false},
        };
        const QList<QAction *> actions = bar->actions();
        // The sizes are compared first, so that items[i] in the loop stays within the table.
        QCOMPARE(actions.size(), int(std::size(items)));
        for (int i = 0; i < actions.size(); ++i) {
            const Item &e = items[i];
            QAction *a = actions.at(i);
            const QString at = QStringLiteral("item %1").arg(i + 1);
            // A separator must have no name, and a named entry must not be a separator.
            QVERIFY2(a->isSeparator() == !e.name, qPrintable(at));
            if (!e.name)
                continue;
            if (!e.caption) {
                // An embedded widget is found through widgetForAction, and the name is checked on
                // the widget rather than on its QAction.
                QVERIFY2(bar->widgetForAction(a), qPrintable(at));
                QCOMPARE(bar->widgetForAction(a)->objectName(), QLatin1String(e.name));
                continue;
            }
            QCOMPARE(a->objectName(), QLatin1String(e.name));
            QCOMPARE(a->text(), QString::fromUtf8(e.caption));
            QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(e.keys)));
            // WindowShortcut lets Ctrl+1 and the other keys work from any child of the preview,
            // not only from the tool bar.
            QCOMPARE(a->shortcutContext(), Qt::WindowShortcut);
            QCOMPARE(a->toolTip(), QString::fromUtf8(e.hint));
            QCOMPARE(a->isCheckable(), e.checkable);
            QCOMPARE(a->isChecked(), e.checked);
        }

        // The pages fill the window under the tool bar, edge to edge.
        PageView *view = controle<PageView>(&preview, "Paginas");
        QCOMPARE(bar->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(bar->width(), preview.width());
        // For example, at 900x700 with a bar h pixels high, the view must be exactly QRect(0, h,
        // 900, 700 - h).
        QCOMPARE(view->geometry(), QRect(0, bar->height(), preview.width(), preview.height() - bar->height()));
        // Focus starts on the view, so PgUp and PgDown work without a click first.
        QVERIFY(view->hasFocus());
    }

    // currentPage counts from 0 while the spin box counts from 1, so the last of 750 pages is
    // index 749 and shows 750.
    void navigation()
    {
        const ReportRenderer report(LayoutEtiqueta1(), &m_lote);
        ReportPreview preview(report);
        showActive(preview);
        PageView *view = controle<PageView>(&preview, "Paginas");
        auto *pagina = controle<QSpinBox>(&preview, "edtPagina");
        // On the first page there is nothing before it, so only the forward action is enabled.
        QVERIFY(!action(preview, "actAnterior")->isEnabled() && action(preview, "actProxima")->isEnabled());

        action(preview, "actUltima")->trigger();
        QCOMPARE(view->currentPage(), 749);
        QCOMPARE(pagina->value(), 750);
        // On the last page both forward actions are disabled.
        QVERIFY(!action(preview, "actProxima")->isEnabled() && !action(preview, "actUltima")->isEnabled());
        action(preview, "actAnterior")->trigger();
        QCOMPARE(view->currentPage(), 748);
        action(preview, "actPrimeira")->trigger();
        QCOMPARE(view->currentPage(), 0);

        // A page number typed in the box.
        pagina->setFocus();
        // Selecting the text first makes the typed digits replace the current 1 instead of joining
        // it. Return commits the value, and page 100 becomes index 99.
        pagina->selectAll();
        QTest::keyClicks(pagina, QStringLiteral("100"));
        QTest::keyClick(pagina, Qt::Key_Return);
        QCOMPARE(view->currentPage(), 99);

        // The keyboard.
        view->setFocus();
        // Focus moves back to the view first, since the spin box would take the keys itself. From
        // index 99, PageDown gives 100 and two PageUps give 98.
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(view->currentPage(), 100);
        QTest::keyClick(view, Qt::Key_PageUp);
        QTest::keyClick(view, Qt::Key_PageUp);
        QCOMPARE(view->currentPage(), 98);
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(view->currentPage(), 749);
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(view->currentPage(), 0);
        // The spin box follows the view back to page 1.
        QCOMPARE(pagina->value(), 1);
    }

    void zoom()
    {
        const ReportRenderer report(LayoutFolhaDeRosto(kFolha));
        ReportPreview preview(report);
        showActive(preview);
        PageView *view = controle<PageView>(&preview, "Paginas");
        // The paper size is in layout units, and paper times scale gives pixels on screen.
        const QSizeF paper = report.layout().paperSize();
        const QSize room = view->viewport()->size();

        QCOMPARE(view->zoom(), PageView::Zoom::FitWidth);
        // Fit-width leaves 24 pixels of margin in all. For a viewport 876 pixels wide, the page
        // must be 852 pixels wide, within one pixel.
        QVERIFY(qAbs(paper.width() * view->scale() - (room.width() - 24)) < 1);

        // Sent to the preview window itself and handled by the window shortcut, not by the view.
        QTest::keyClick(&preview, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(view->zoom(), PageView::Zoom::Actual);
        // At actual size the scale is pixels per millimetre. At 96 dpi that is 96 / 25.4 ≈ 3.78,
        // which makes the paper size millimetres.
        QCOMPARE(view->scale(), view->logicalDpiX() / 25.4);
        // The zoom actions act as one exclusive choice, so checking actual size unchecks
        // fit-width.
        QVERIFY(action(preview, "actTamanhoReal")->isChecked() && !action(preview, "actLarguraPagina")->isChecked());

        QTest::keyClick(&preview, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(view->zoom(), PageView::Zoom::WholePage);
        // Whole-page must fit both sides inside the viewport less the same 24-pixel margin, with
        // half a pixel allowed for rounding. A vertical scroll maximum of 0 confirms nothing is
        // left to scroll.
        QVERIFY(paper.height() * view->scale() <= room.height() - 24 + 0.5);
        QVERIFY(paper.width() * view->scale() <= room.width() - 24 + 0.5);
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);

        QTest::keyClick(&preview, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(view->zoom(), PageView::Zoom::FitWidth);
        QVERIFY(action(preview, "actLarguraPagina")->isChecked() && !action(preview, "actPaginaInteira")->isChecked());
    }

    void savesAsPdfThroughTheFileDialog()
    {
        const ReportRenderer report(LayoutFolhaDeRosto(kFolha));
        ReportPreview preview(report);
        preview.show();
        const QString file = m_dir.filePath("folha.pdf");
        ModalDriver driver;
        saveAs(driver, file);
        // Queued after the save answer and matched by class name. The empty handler leaves the
        // progress window to run on its own.
        driver.thenWindow("QProgressDialog", [](QWidget *) {});  // may come and go before it is seen
        action(preview, "actSalvarPdf")->trigger();
        // Any driver failures are joined one per line into the failure message.
        QVERIFY2(driver.failures().isEmpty(), qPrintable(driver.failures().join(u'\n')));
        QStringList texts;
        for (const PdfWord &w : pdfWords(file))
            texts << w.text;
        // Counted over every word taken out of the written file, so each text must occur exactly
        // twice in the export.
        QCOMPARE(texts.count(QStringLiteral("INTERESSADO:")), 2);
        QCOMPARE(texts.count(QStringLiteral("JOSÉ")), 2);
    }

    // Starts a 750-page export and cancels it from the progress window. The second handler reads
    // the progress value just before clicking.
    void cancelledExportLeavesNoFile()
    {
        const ReportRenderer report(LayoutEtiqueta1(), &m_lote);
        ReportPreview preview(report);
        preview.show();
        const QString file = m_dir.filePath("cancelado.pdf");
        ModalDriver driver;
        saveAs(driver, file);
        int cancelledAt = -1;
        driver.then([&cancelledAt](QWidget *w) {
            auto *progress = qobject_cast<QProgressDialog *>(w);
            if (!progress)
                return w->close(), void();
            cancelledAt = progress->value();
            // The first push button found in the progress dialog is taken as its cancel button.
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        });
        action(preview, "actSalvarPdf")->trigger();
        verifyDriver(driver);
        // A value from 0 to 749 shows the export stopped before the last page was done.
        QVERIFY(cancelledAt >= 0 && cancelledAt < 750);
        // The cancelled export must leave no file, not even a partial one, at the chosen path.
        QVERIFY(!QFile::exists(file));
    }

    void printDialogOffersAPageRange()
    {
        const ReportRenderer report(LayoutEtiqueta1(), &m_lote);
        ReportPreview preview(report);
        preview.show();
        ModalDriver driver;
        bool offered = false;
        driver.then([&offered](QWidget *w) {
            auto *dialog = qobject_cast<QPrintDialog *>(w);
            // Stays false for any window that is not a print dialog. The range must run from 1 to
            // the report's 750 pages.
            offered = dialog && dialog->testOption(QAbstractPrintDialog::PrintPageRange) && dialog->minPage() == 1
                      && dialog->maxPage() == 750;
            // Closed in every case, so that trigger() returns and the test goes on.
            w->close();
        });
        action(preview, "actImprimir")->trigger();
        verifyDriver(driver);
        QVERIFY(offered);
    }

    void coverSheetPreviewOpensMaximised()
    {
        ModalDriver driver;
        bool maximised = false;
        QStringList pages;
        // The one expected window is the preview that VisualizaFolhaDeRosto opens. Its page count
        // is collected as text so the final comparison shows what was found.
        driver.then([&](QWidget *w) {
            auto *preview = qobject_cast<ReportPreview *>(w);
            maximised = preview && preview->isMaximized();
            if (preview)
                pages << QString::number(controle<PageView>(preview, "Paginas")->pageCount());
            w->close();
        });
        // Called with a null parent; it returns once the driver's handler has closed the preview.
        VisualizaFolhaDeRosto(kFolha, nullptr);
        verifyDriver(driver);
        QVERIFY(maximised);
        QCOMPARE(pages, QStringList{"1"});
    }

    // An empty batch gives a report of zero pages. Print and save must both be disabled, and the
    // label must read a total of 0.
    void emptyReportCannotBePrinted()
    {
        LoteEtiquetas vazio;
        const ReportRenderer report(LayoutEtiqueta2(), &vazio);
        ReportPreview preview(report);
        preview.show();
        QVERIFY(!action(preview, "actImprimir")->isEnabled() && !action(preview, "actSalvarPdf")->isEnabled());
        QCOMPARE(controle<QLabel>(&preview, "LabelPaginas")->text(), QStringLiteral(" de 0 "));
    }
};

// QTEST_MAIN creates the QApplication that the preview and its dialogs need.
QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
