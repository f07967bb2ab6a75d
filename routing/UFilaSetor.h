#pragma once

#include "data/SessionContext.h"

#include <QDate>
#include <QDialog>
#include <memory>

class FilaDoSetor;
class ModeloFila;
class QBarSet;
class TDM;

namespace Ui {
class FFilaSetor;
}

// "Processos no Setor": the dossiers that are now in a sector, since when
// and from where, with a chart of how long they wait; from it the user
// exports the list, opens a dossier's moves, and sends many dossiers to
// another sector in one go.
class TFFilaSetor : public QDialog
{
    Q_OBJECT

public:
    // podeTramitar: whether the user may route dossiers (as in the routing
    // window); without it the queue is read-only.
    TFFilaSetor(TDM *dm, const SessionContext &contexto, bool podeTramitar, QWidget *parent = nullptr);
    ~TFFilaSetor() override;

    static const QString kSemDestino;
    static const QString kSemProcessos;
    static const QString kNadaATramitar;
    static const QString kCancelada;

private:
    void criaGrafico();
    // Reads the queue of the sector chosen again, with its chart.
    void abreFila();
    void mostraFaixas();
    void cbSetorChange();
    void grdFilaDblClick(const QModelIndex &index);
    void btnTramitarClick();
    void btnExportarClick();
    void tramita();
    void exporta();
    QVector<QStringList> linhasDaFila();

    TDM *const m_dm;
    const SessionContext m_contexto;
    std::unique_ptr<Ui::FFilaSetor> m_ui;
    FilaDoSetor *m_fila;
    ModeloFila *m_modelo;
    QBarSet *m_barras = nullptr;
    QDate m_hoje;  // the server's, when the window opened
};
