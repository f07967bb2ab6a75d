#pragma once

#include "UcadSimples.h"

// The registry of the external community: persons and bodies outside the
// institution from whom dossiers come.
class TFcadComunidade : public TFcadSimples
{
    Q_OBJECT

public:
    explicit TFcadComunidade(TDM *dm, QWidget *parent = nullptr);

    Field *QueryCODCOMEXTERNA, *QueryNOME;
};
