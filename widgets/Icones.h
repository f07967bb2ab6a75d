#pragma once

#include <QIcon>

// The pictures of buttons and menu entries, drawn when first painted rather
// than decoded from files, with a greyed form for the disabled state.
enum class Icone {
    Ok,
    Cancelar,
    Chave,        // password change
    Documento,    // dossier register
    Lista,        // dossier types
    Pessoas,      // external community
    Seta,         // routing
    Lupa,         // movement viewer
    Organograma,  // sector chart
    Etiqueta,     // labels
    Ajuda,
    Sobre,
    Sair,
    Novo,  // registry actions
    Editar,
    Excluir,
    Salvar,
};

QIcon icone(Icone which);
