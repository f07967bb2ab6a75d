#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class RecordSet;
class RecordSetModel;
class TDM;

namespace Ui {
class frmPesquisaTabelas;
}

// The table picker: finds one row of a table or view by the start of a text
// column or from a number up, and hands back its code and name. The caller's
// template record set names the columns to show and search, in their order,
// with their labels and types; the picker runs a statement of its own on the
// main session and leaves the template untouched.
class TfrmPesquisaTabelas : public QDialog
{
    Q_OBJECT

public:
    // Every field name given must be a field of the template; the name field
    // and the default field may be empty.
    // dm: the data module on whose main session the picker searches.
    TfrmPesquisaTabelas(TDM *dm, RecordSet *modelo, const QString &tabela, const QString &campoChave,
                        const QString &campoNome, const QString &campoDefault, QWidget *parent = nullptr);
    ~TfrmPesquisaTabelas() override;

    // The last choice made through the picker, kept for the whole run. A
    // choice without a name field leaves the name of the one before.
    static qint64 CodigoEscolhido;
    static QString NomeEscolhido;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    void Edit1Change(const QString &text);
    void PesquisarExecute();
    void EscolherExecute();
    void mostraErro(const QString &texto);
    bool campoInteiro(int campo) const;
    void ajustaColunas();

    TDM *const m_dm;
    std::unique_ptr<Ui::frmPesquisaTabelas> m_ui;
    RecordSet *QryPesquisaTabelas;
    RecordSetModel *dsPesquisaTabelas;
    RecordSet *m_modelo;
    QString m_tabela, m_campoChave, m_campoNome, m_campoDefault;
    bool m_avisouCampoDefault = false;
};

// Shows the picker modally with the caption "Pesquisa - " and the title.
// When the user chooses a row, sets Codigo to its key field (a whole number, 64 bits)
// and, when a name field is given, Nome to its name field, and returns true;
// otherwise returns false and leaves both as they were. Without a name field
// Nome becomes the name of the previous choice made through the picker.
bool PesquisaTabela(TDM *dm, qint64 &Codigo, QString &Nome, RecordSet *Modelo, const QString &Tabela,
                    const QString &Titulo, const QString &CampoChave, const QString &CampoNome,
                    const QString &CampoDefault);
