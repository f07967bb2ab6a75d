#pragma once

#include "data/Cursor.h"

#include <QObject>
#include <QString>

class Field;
class RecordSet;
class Session;

// Finds a dossier by its short number ("000060/2003") in the view of
// dossiers, as the routing window and the movement viewer do: the read-only
// query qryDadosProcesso with its four fields, and the rules of what the user
// may type. No widgets: the windows show what it found.
class BuscaProcesso : public QObject
{
    Q_OBJECT

public:
    enum class Modo {
        NumeroEAno,  // split at "/" into the sequence and the year (routing window)
        NumeroCurto  // the whole text against the view's short number (movement viewer)
    };

    static const QString kNumeroEAnoSql;
    static const QString kNumeroCurtoSql;

    BuscaProcesso(Session *session, Modo modo, QObject *parent = nullptr);

    RecordSet *qryDadosProcesso;
    Field *CODPROCESSO, *NOMEINTERESSADO, *ASSUNTO, *DESTINO;

    // Closes the query, then looks the text up. Returns whether a dossier was
    // found. A text that is no short number of this kind leaves the query
    // closed, without asking the server; a number no dossier has leaves it
    // open and empty.
    bool localiza(const QString &texto);
    // The first half of the look-up: closes the query and binds the text's
    // values; returns false, leaving the query closed, for a text that is no
    // short number of this kind. The query may then be opened together with
    // others (RecordSet::openTogether).
    bool prepara(const QString &texto);
    // The condition on the view that the last look-up used, and its values:
    // where several units share the number, the choice among them reads them.
    QString condicao() const;
    const Params &valores() const { return m_valores; }

private:
    Modo m_modo;
    Params m_valores;
};
