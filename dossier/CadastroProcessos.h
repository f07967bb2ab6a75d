#pragma once

#include <QObject>
#include <QVariant>

class Field;
class RecordSet;
class Session;

// The dossier register without its window: the statements and fields of the
// dossier's record set, the lists its window offers (types, sectors of the
// unit, the origin pickers' tables, the dossier's first move), and the steps
// of a save that need the server. The window binds controls to them; a test
// drives them without widgets.
class CadastroProcessos : public QObject
{
    Q_OBJECT

public:
    // Gives `processo` its statements and fields; the lists run on `session`.
    CadastroProcessos(Session *session, RecordSet *processo, QObject *parent = nullptr);

    RecordSet *const processo;
    Field *CODPROCESSO, *CODSETOR, *CODUSUARIO, *CODCOMEXTERNA, *ORIGEM, *DESTINO, *NRPROCESSO, *ANO, *DATAPROCESSO,
        *ASSUNTO, *SITUACAO, *CODTIPOPROCESSO, *NOMEINTERESSADO, *CODUNIDADE;

    RecordSet *tiposProcesso, *setores, *alunos, *servidores, *comunidade, *primeiraTramitacao, *processoGravado;
    Field *tipoCodigo, *tipoDescricao, *setorCodigo, *setorDescricao;

    // The call that records a new dossier's first move.
    static const QString OraSPTramitacaoInicial;

    // What each origin kind picks: ORIGEM is the kind (0 sector, 1 student,
    // 2 staff member, 3 external community).
    struct Origem
    {
        const char *tabela;
        const char *titulo;
        const char *chave;
        const char *nome;
    };
    static const Origem &origem(int kind);
    // The picker's list of each kind.
    RecordSet *listaDaOrigem(int kind) const;
    // Sets the origin: its kind and the code in the kind's column, the others empty.
    void defineOrigem(int kind, qint64 codigo);
    void limpaOrigem();
    bool temOrigem() const;

    // Reopens the sector list on a unit, unless it lists that unit already.
    // Returns whether it was reopened.
    bool listaSetoresDaUnidade(const QVariant &unidade);

    // Inside the save's transaction, right after a new dossier's insert: the
    // code the server gave it.
    QVariant leCodigoGravado(qint64 codUnidade);
    // Inside the save's transaction: records the first move of the dossier
    // just written, to the sector list's current sector, by this user.
    void registraPrimeiraTramitacao(qint64 codUsuario);
    // Reads the current dossier's first move and makes its sector the
    // sector list's current row. Returns whether it has one.
    bool lePrimeiraTramitacao();
    // The name of an external community member, or nothing when there is none.
    QString nomeDaComunidade(qint64 codigo);

    // The lists that the window holds open, closed.
    void fechaListas();
};
