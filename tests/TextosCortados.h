#pragma once

#include <QStringList>

class QTableView;
class QWidget;

// The titles and values of a table view's visible columns that are wider
// than their column, as a person would see them cut.
QStringList textosCortados(const QTableView *view);

// The captions of a window's visible labels that a person cannot read whole:
// wider or taller than their label, or lying under a control drawn above
// them. Each as "label: why".
QStringList legendasEncobertas(const QWidget *janela);
