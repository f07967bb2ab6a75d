/*
 * Saves each picture as figuraN.png in a temporary folder, runs zbarimg once over all of them in
 * XML form and sorts the symbols into one list per picture by the number in the source file's
 * name.
 */
#include "LeituraCodigos.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

QList<QStringList> codigosLidos(const QList<QImage> &figuras)
{
    QList<QStringList> lidos;
    QTemporaryDir dir;
    QStringList arquivos;
    for (int i = 0; i < figuras.size(); ++i) {
        arquivos << dir.filePath(QStringLiteral("figura%1.png").arg(i));
        figuras.at(i).save(arquivos.last());
        // One list per picture, so a picture with no symbol still keeps its place.
        lidos << QStringList();
    }
    QProcess zbarimg;
    zbarimg.start(QStringLiteral("zbarimg"),
                  QStringList{QStringLiteral("--xml"), QStringLiteral("--nodbus"), QStringLiteral("-q")} + arquivos);
    const bool finished = zbarimg.waitForFinished(120000);
    // Status 4: no symbol in any picture, which is an answer too.
    [&] {
        QVERIFY2(finished && (zbarimg.exitCode() == 0 || zbarimg.exitCode() == 4),
                 qPrintable(zbarimg.readAllStandardError()));
    }();
    const QString xml = QString::fromUtf8(zbarimg.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral(
            R"re(<source href='[^']*figura(\d+)\.png'>|<symbol type='([^']+)'[^>]*><data><!\[CDATA\[(.*?)\]\]></data>)re"),
        QRegularExpression::DotMatchesEverythingOption);
    int atual = -1;
    // A source tag sets the current picture, and each symbol after it joins that picture's list;
    // symbols before any source tag are dropped.
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty())
            atual = m.captured(1).toInt();
        else if (atual >= 0)
            lidos[atual] << m.captured(2) + u':' + m.captured(3);
    }
    return lidos;
}
