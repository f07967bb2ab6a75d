#pragma once

#include "data/SessionContext.h"

#include <QDialog>
#include <QVector>
#include <memory>

class BuscaProcesso;
class Field;
class QKeyEvent;
class RecordSet;
class RecordSetModel;
namespace Ui {
class FpesqProcessos;
}
class TDM;

// The movement viewer: the user types a dossier's short number and sees who
// it concerns, its subject, its destination and all of its moves, the most
// recent first. It only reads, on the main session.
class TFpesqProcessos : public QDialog
{
    Q_OBJECT

public:
    TFpesqProcessos(TDM *dm, const SessionContext &contexto, QWidget *parent = nullptr);

    RecordSet *qryDadosProcesso;
    RecordSet *qrySetores;
    Field *qrySetoresSETOR_ATUAL, *qrySetoresDATA_SETOR;
    RecordSetModel *dsSetores;

    static const QString kSetoresSql;
    static const QString kNaoEncontrado;

    ~TFpesqProcessos() override;

    // The look-up of the short number typed in the number box.
    void SpeedButton10Click();
    // The short number put in the number box and looked up.
    void mostraProcesso(const QString &numero);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The form, and what it cannot hold: icons, the items' values, the grid's header.
    void createControls();
    void createQueries();
    void Edit1KeyPress(const QKeyEvent *key);
    void lookUp();
    void naoEncontrado();
    // The dossier's fields as qryDadosProcesso holds them; empty when it is
    // closed or found nothing.
    void mostraDadosProcesso();

    TDM *const m_dm;
    const SessionContext m_contexto;
    std::unique_ptr<Ui::FpesqProcessos> m_ui;
    BuscaProcesso *m_busca;
    QVector<int> m_larguras;  // of the grid's columns, in field order
};
