#pragma once

#include "data/Errors.h"
#include "data/SessionContext.h"

#include <QStringListModel>

// The batch of a label print: one row per number, in ascending sequence
// order; the full number in the text column "Numero", and beside it, for the
// barcode, its short form in "NumeroCurto".
class LoteEtiquetas : public QStringListModel
{
    Q_OBJECT

public:
    using QStringListModel::QStringListModel;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

// A run of sequences that leaves 0 to 999999: such numbers would not read
// back from their stored form.
class FaixaInvalida : public ValidationError
{
public:
    using ValidationError::ValidationError;
};

// The full numbers of a run: the unit's protocol code, the year as typed
// (written with 4 digits), the first sequence and the quantity as typed.
// Throws ConversionError naming a text that is not a whole number (the unit
// code only once a number is made of it), FaixaInvalida for a run outside
// 0 to 999999. A quantity of 0 or less gives no number.
QStringList NumerosDoLote(const QString &unidade, const QString &ano, const QString &inicial,
                          const QString &quantidade);

// The units a session may print labels for, as the statement of the shared
// unit list: a user of profile "U" only the own unit, every other all units.
QString UnidadesDasEtiquetasSql(const SessionContext &contexto);
