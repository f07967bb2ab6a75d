/*
 * Turns a text into Code 128 bars with libzint and rescales its vector output into modules for the
 * report renderer to draw. The symbol is freed by the unique_ptr on every path, the throws
 * included.
 */
#include "Code128.h"

#include "ReportOutput.h"

#include <memory>
#include <zint.h>

Code128Symbol encodeCode128(const QString &text, double barHeightModules)
{
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        throw ReportError(QStringLiteral("Não foi possível criar o código de barras de %1.").arg(text));
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->height = float(barHeightModules);
    symbol->whitespace_width = Code128Symbol::kQuietZoneModules;
    symbol->show_hrt = 0;
    const QByteArray utf8 = text.toUtf8();
    int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()),
                                 int(utf8.size()));
    // The vector output is asked for only when encoding gave no error; a warning below ZINT_ERROR
    // still goes on.
    if (status < ZINT_ERROR)
        status = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (status >= ZINT_ERROR)
        throw ReportError(QStringLiteral("Não foi possível criar o código de barras de %1: %2")
                              .arg(text, QString::fromLatin1(symbol->errtxt)));
    // The vector's units per module depend on libzint's version: they are
    // taken from its width, which spans the symbol and both quiet zones.
    const zint_vector *vector = symbol->vector;
    // For a symbol 57 modules wide the vector spans 77 modules; if its width is 154 units, one
    // module is 2 units and every bar's coordinates are halved.
    const double modules = symbol->width + 2 * Code128Symbol::kQuietZoneModules;
    const double perModule = vector->width / modules;
    Code128Symbol result;
    result.width = modules;
    for (const zint_vector_rect *bar = vector->rectangles; bar; bar = bar->next)
        result.bars.emplace_back(bar->x / perModule, bar->y / perModule, bar->width / perModule,
                                 bar->height / perModule);
    return result;
}
