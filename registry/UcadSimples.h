#pragma once

#include "UMasterCad.h"

#include <memory>

namespace Ui {
class CorpoSimples;
}

// A registry of one table with a code and a name: a one-field edit panel,
// usable only while a record is being inserted or edited, above a
// one-column list, usable only while browsing. A new record's code is 0:
// the server gives it the next code when the row is inserted, and the
// window tells which code that was once the save stands.
class TFcadSimples : public TMasterCad
{
    Q_OBJECT

public:
    ~TFcadSimples() override;

    void actNovoExecute() override;
    // Shows the registry modally; returns the code of the last row it saved
    // new, or 0 when none was. The window goes when it closes.
    qint64 Registra();

signals:
    // A new row was saved with this code (inside an outer window's unit of
    // work, it stands or falls with that unit).
    void codigoIncluido(qint64 codigo);

protected:
    struct Definicao
    {
        const char *objectName;
        QString caption, rotulo, nomeTabela, tituloTela;
        QString select, insert, update, remove;
        QString campoNome;
        int tamanhoNome;
        QString rotuloNome;
        QString campoChave;
        QString sequencia;   // where the server takes a new row's code from
        bool chavePrimeiro;  // field order of the record set
    };
    TFcadSimples(TDM *dm, const Definicao &definicao, QWidget *parent);

    Field *campoNome() const { return m_nome; }
    Field *campoChave() const { return m_chave; }

    void preparaRegistro() override;
    void dentroDaTransacao() override;
    void aposGravacao(Gravacao gravacao) override;

private:
    // The edit panel while a record is being inserted or edited, the list otherwise.
    void segueEstado();

    std::unique_ptr<Ui::CorpoSimples> m_corpo;
    Field *m_nome = nullptr;
    Field *m_chave = nullptr;
    RecordSet *m_codigoGerado = nullptr;
    bool m_incluindo = false;  // a new row whose code someone takes
    qint64 m_codigoIncluido = 0;
};
