#pragma once

#include "ProcessosRepetidos.h"

#include <QDialog>

#include <memory>

namespace Ui {
class FEscolheProcesso;
}

// The choice among dossiers that share the short number typed: one row per
// dossier with its full number, unit and interested party; the first row is
// chosen when the window opens.
class TFEscolheProcesso : public QDialog
{
    Q_OBJECT

public:
    TFEscolheProcesso(const QVector<ProcessoRepetido> &processos, QWidget *parent = nullptr);
    ~TFEscolheProcesso() override;

    // The dossier of the row chosen.
    ProcessoRepetido escolhido() const;

private:
    std::unique_ptr<Ui::FEscolheProcesso> m_ui;
    QVector<ProcessoRepetido> m_processos;
};
