#pragma once

#include <QDialog>
#include <QString>
#include <QVector>
#include <memory>

class Algarismos;
class RecordSet;
class RecordSetModel;

namespace Ui {
class FpesqPadrao;
}

// The generic search window: rewrites a registry's record set into a search
// over the registry's table and shows it in place, so that OK leaves the
// registry on the chosen row with the search in force.
class TFpesqPadrao : public QDialog
{
    Q_OBJECT

public:
    // Searches query, a registry's record set: SQL is its statement, which
    // Cancelar restores; FieldsSQL empty means all columns, WhereSQL empty no
    // fixed condition.
    TFpesqPadrao(RecordSet *query, const QString &SQL, const QString &FromSQL, const QString &FieldsSQL,
                 const QString &WhereSQL, QWidget *parent = nullptr);
    ~TFpesqPadrao() override;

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
    // A number field takes digits only.
    void ajustaEntrada();
    void dimensiona(int largura, int altura);
    void bordaFixa(bool fixa);
    bool perguntaVoltarAoInicio();
    void valorInvalido();

    std::unique_ptr<Ui::FpesqPadrao> m_ui;
    RecordSet *query;
    const QString SQL, FromSQL, FieldsSQL, WhereSQL;
    RecordSetModel *m_modelo = nullptr;
    QVector<int> m_posicoes;  // field position of each entry of ComboBox2
    Algarismos *m_algarismos;
    bool m_bordaFixa = true;
};

// Opens the search window over query, modally; returns when it has closed.
// OK leaves query on the search statement and the chosen row, Cancelar
// re-opens SQL, closing by the title bar leaves query as the last search did.
void AbrePesquisa(RecordSet *query, const QString &SQL, const QString &FromSQL, const QString &FieldsSQL,
                  const QString &WhereSQL, const QString &titulo, QWidget *parent = nullptr);
