/*
 * Declares the dossier types registry form and its two field pointers.
 */
#pragma once

#include "UcadSimples.h"

// The dossier types registry.
class TFcadTiposProcesso : public TFcadSimples
{
    Q_OBJECT

public:
    explicit TFcadTiposProcesso(TDM *dm, QWidget *parent = nullptr);

    Field *QueryDESCRICAO, *QueryCODTIPOPROCESSO;
};
