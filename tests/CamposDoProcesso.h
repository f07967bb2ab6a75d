#pragma once

#include "Controles.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

// The controls the routing window and the movement viewer share, found by
// the names they have in both.

// The box of the short number.
inline QLineEdit *caixaNumero(const QObject &janela)
{
    return controle<QLineEdit>(&janela, "Edit1");
}

// The look-up button beside it.
inline QToolButton *botaoBusca(const QObject &janela)
{
    return controle<QToolButton>(&janela, "SpeedButton10");
}

// The dossier's interested party and subject, read-only.
inline QLineEdit *campoInteressado(const QObject &janela)
{
    return controle<QLineEdit>(&janela, "DBEdit2");
}

inline QPlainTextEdit *campoAssunto(const QObject &janela)
{
    return controle<QPlainTextEdit>(&janela, "DBMemo1");
}

// The panel of the number and the dossier's fields.
inline QFrame *painelDados(const QObject &janela)
{
    return controle<QFrame>(&janela, "PainelDados");
}
