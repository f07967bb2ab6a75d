#pragma once

#include <QStringList>

class QTableView;

// The titles and values of a table view's visible columns that are wider
// than their column, as a person would see them cut.
QStringList textosCortados(const QTableView *view);
