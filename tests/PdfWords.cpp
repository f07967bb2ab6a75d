/*
 * Reads PDF files through poppler's command-line tools, each run as a child process and waited
 * for. pdfWords turns pdftotext's word boxes into PdfWord records in millimetres and pdfWordAt
 * searches them; pdfPage renders one page that inkBox scans for dark pixels. pdfWords and pdfPage
 * record a test failure when their tool fails, and still return.
 */
#include "PdfWords.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

QVector<PdfWord> pdfWords(const QString &fileName)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fileName, QStringLiteral("-")});
    const bool finished = pdftotext.waitForFinished(120000);
    // QVERIFY2 returns from its function on failure, so it sits in a void lambda: the failure is
    // recorded and the words parsed from whatever output came are still returned.
    [&] { QVERIFY2(finished && pdftotext.exitCode() == 0, qPrintable(pdftotext.readAllStandardError())); }();
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QVector<PdfWord> words;
    // Starts at -1 because the first page tag raises it to 0 before any word of that page.
    int page = -1;
    // Millimetres per PDF point: 72 points make 25.4 mm, so a word at xMin 72 gets left 25.4.
    const double mm = 25.4 / 72.0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(5).replace(QLatin1String("&amp;"), QLatin1String("&")),
                         m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm, m.captured(3).toDouble() * mm,
                         m.captured(4).toDouble() * mm});
    }
    return words;
}

const PdfWord *pdfWordAt(const QVector<PdfWord> &words, int page, const QPointF &topLeft, double tolerance)
{
    for (const PdfWord &w : words)
        if (w.page == page && std::abs(w.left - topLeft.x()) <= tolerance && std::abs(w.top - topLeft.y()) <= tolerance)
            return &w;
    return nullptr;
}

QSizeF pdfPageSize(const QString &fileName)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {fileName});
    pdfinfo.waitForFinished(60000);
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const QRegularExpressionMatch m = size.match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QImage pdfPage(const QString &fileName, int page, double dpi)
{
    QTemporaryDir dir;
    // pdftoppm counts pages from 1, so page 0 asks for -f 1 -l 1.
    const QString first = QString::number(page + 1);
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), first, QStringLiteral("-l"),
                    first, QStringLiteral("-png"), QStringLiteral("-singlefile"), fileName,
                    dir.filePath(QStringLiteral("page"))});
    const bool finished = pdftoppm.waitForFinished(120000);
    [&] { QVERIFY2(finished && pdftoppm.exitCode() == 0, qPrintable(pdftoppm.readAllStandardError())); }();
    // Read here, before the QTemporaryDir removes its folder on return.
    const QImage picture(dir.filePath(QStringLiteral("page.png")));
    [&] { QVERIFY2(!picture.isNull(), "pdftoppm wrote no page"); }();
    return picture;
}

QRectF inkBox(const QImage &picture, double dpi)
{
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    int left = gray.width(), top = gray.height(), right = -1, bottom = -1;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x) {
            if (line[x] < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return QRectF();
    const double mm = 25.4 / dpi;
    // The +1 takes in the width of the last dark pixel: at 254 dpi a pixel is 0.1 mm, so dark
    // columns 10 to 19 give a box from 1.0 to 2.0 mm.
    return QRectF(QPointF(left * mm, top * mm), QPointF((right + 1) * mm, (bottom + 1) * mm));
}
