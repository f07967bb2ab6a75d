#pragma once

#include <QObject>
#include <QVariant>
#include <optional>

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

    // Reads the type list again.
    void releTipos();
    // Reads the type list again and takes a type registered meanwhile as
    // the dossier's, unless it is gone from the list again.
    void adotaTipo(qint64 codigo);

    // The lists that the window holds open, closed.
    void fechaListas();

    // Opens what the window shows at first, in one round trip where the
    // backend can, since none of them needs the others' answer: the types,
    // the units list restricted to the session's unit (read whole), the
    // sectors of that unit, and the dossiers' list.
    void abreListas(RecordSet *unidades, qint64 codUnidade, RecordSet *processos);
    // What a new dossier holds before anything is typed: code and
    // destination 0, the server's date and time, situation "A".
    void iniciaNovo(const QVariant &agora);
    // What the user does not type, set before a save: the year from the
    // date, the interested party's name as stored (when an origin page
    // shows one), the unit, and the stored number from the unit's protocol
    // code and the sequence typed. Returns the stored number as text.
    QString preparaGravacao(const std::optional<QString> &nomeInteressado, qint64 codUnidade,
                            const QString &codProtocolo, const QString &sequencia);
    // The sequence of the current dossier's stored number, as typed.
    QString sequenciaGravada() const;
    // Inside the save's transaction, after the post: a new dossier's code
    // as the server gave it, then the dossier's first move.
    void gravaNaTransacao(qint64 codUnidade, qint64 codUsuario);
    // After a new dossier's save has stood: makes the record set list only
    // that dossier and returns the statement that lists it; empty after any
    // other save.
    QString listaDoGravado();
    // Ends a save; returns whether it was a new dossier's.
    bool terminaGravacao();

private:
    bool m_inserindo = false;
    QVariant m_codigoGravado;
};
