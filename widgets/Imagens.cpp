/*
 * Registers the images resource once per process; later calls do nothing.
 */
#include "Imagens.h"

#include <QtGlobal>

void CarregaImagens()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(images);
        return true;
    }();
    Q_UNUSED(loaded);
}
