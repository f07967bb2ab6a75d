#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class RecordSet;
class RecordSetModel;

// The generic search window: rewrites a registry's record set into a search
// over the registry's table and shows it in place, so that OK leaves the
// registry on the chosen row with the search in force.
class TFpesqPadrao : public QDialog
{
    Q_OBJECT

public:
    explicit TFpesqPadrao(QWidget *parent = nullptr);

    RecordSet *query = nullptr;
    QString SQL;        // restored by Cancelar
    QString FieldsSQL;  // empty: all columns
    QString FromSQL;
    QString WhereSQL;  // empty: no fixed condition

    QFrame *PanelCabecalho;
    QComboBox *ComboBox2;
    QLineEdit *Edit2;
    QGroupBox *RadioGroup1;
    QRadioButton *RadioExata, *RadioAproximada;
    QCheckBox *Maiuscula;
    QPushButton *btnLocalizar, *btnProxima, *btnOK, *btnCancelar;
    QPushButton *SpeedButton4;
    QTableView *DBGrid1;
    QAction *actLocalizar, *actLocalizarProxima, *actOK, *actCancelar, *actDetalhes;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    void ComboBox2Change();
    void actLocalizarExecute();
    void actLocalizarProximaExecute();
    void actOKExecute();
    void actCancelarExecute();
    void actDetalhesExecute();

    bool campoTexto() const;
    int campoSelecionado() const;
    void dimensiona(int largura, int altura);
    void bordaFixa(bool fixa);
    bool perguntaVoltarAoInicio();
    void valorInvalido();

    RecordSetModel *m_modelo = nullptr;
    QVector<int> m_posicoes;  // field position of each entry of ComboBox2
    bool m_bordaFixa = true;
};

// Opens the search window over query, modally; returns when it has closed.
// OK leaves query on the search statement and the chosen row, Cancelar
// re-opens SQL, closing by the title bar leaves query as the last search did.
void AbrePesquisa(RecordSet *query, const QString &SQL, const QString &FromSQL, const QString &FieldsSQL,
                  const QString &WhereSQL, const QString &titulo, QWidget *parent = nullptr);
