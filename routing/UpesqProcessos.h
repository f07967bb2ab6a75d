#pragma once

#include "data/SessionContext.h"

#include <QDialog>
#include <QVector>

class BuscaProcesso;
class Field;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class RecordSet;
class RecordSetModel;
class TDM;

// The movement viewer: the user types a dossier's short number and sees who
// it concerns, its subject, its destination and all of its moves, the most
// recent first. It only reads, on the main session.
class TFpesqProcessos : public QDialog
{
    Q_OBJECT

public:
    TFpesqProcessos(TDM *dm, const SessionContext &contexto, QWidget *parent = nullptr);

    QFrame *PainelDados;
    QLabel *Label1, *Label2;
    QLineEdit *Edit1 = nullptr;  // compared in the event filter before the controls exist
    QToolButton *SpeedButton10;
    QGroupBox *DBRadioGroup1;
    QButtonGroup *DBRadioGroup1Itens;  // value of DESTINO -> item
    QFrame *Panel5;
    QLabel *Label5, *Label6;
    QLineEdit *DBEdit2;
    QPlainTextEdit *DBMemo1;
    QFrame *PainelGrid;
    QTableView *DBGrid1;

    RecordSet *qryDadosProcesso;
    RecordSet *qrySetores;
    Field *qrySetoresSETOR_ATUAL, *qrySetoresDATA_SETOR;
    RecordSetModel *dsSetores;

    static const QString kSetoresSql;
    static const QString kNaoEncontrado;

    // The look-up of the short number typed in Edit1.
    void SpeedButton10Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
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
    BuscaProcesso *m_busca;
    QVector<int> m_larguras;  // of the grid's columns, in field order
};
