#pragma once

#include "UMasterCad.h"

class DBGrid;
class QLabel;
class QLineEdit;

// A registry of one table with a code and a name: a one-field edit panel,
// usable only while a record is being inserted or edited, above a
// one-column list, usable only while browsing. A new record's code is 0:
// the server gives it the next code when the row is inserted.
class TFcadSimples : public TMasterCad
{
    Q_OBJECT

public:
    QFrame *PainelDados;
    QLabel *Label1;
    QLineEdit *DBEdit1;
    QFrame *PainelGrid;
    DBGrid *DBGrid1;

    void actNovoExecute() override;
    void actEditarExecute() override;
    void actSalvarExecute() override;
    void actCancelarExecute() override;

protected:
    struct Definicao
    {
        const char *objectName;
        QString caption, rotulo, nomeTabela, tituloTela;
        QString select, insert, update, remove, lock, refresh;
        QString campoNome;
        int tamanhoNome;
        QString rotuloNome;
        QString campoChave;
        bool chavePrimeiro;  // field order of the record set
    };
    TFcadSimples(const Definicao &definicao, QWidget *parent);

    Field *campoNome() const { return m_nome; }
    Field *campoChave() const { return m_chave; }

private:
    void editaNoPainel();
    void voltaALista();

    Field *m_nome = nullptr;
    Field *m_chave = nullptr;
};
