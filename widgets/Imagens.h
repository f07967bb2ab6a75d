#pragma once

// Registers the pictures of the windows (":/images/..."), which live in a
// static library and so are not registered by themselves.
void CarregaImagens();
