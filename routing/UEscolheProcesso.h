#pragma once

#include "ProcessosRepetidos.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// The choice among dossiers that share the short number typed: one row per
// dossier with its full number, unit and interested party; the first row is
// chosen when the window opens.
class TFEscolheProcesso : public QDialog
{
    Q_OBJECT

public:
    TFEscolheProcesso(const QVector<ProcessoRepetido> &processos, QWidget *parent = nullptr);

    // The dossier of the row chosen.
    ProcessoRepetido escolhido() const;

    QLabel *Label1;
    QTableWidget *GridProcessos;
    QPushButton *btnOK, *btnCancelar;

private:
    QVector<ProcessoRepetido> m_processos;
};
