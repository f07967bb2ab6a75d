#pragma once

#include <QString>

// The workstation's network name, or empty text when none is found. On
// Windows it is the "ComputerName" value of the first of three registry
// keys that has one; elsewhere the operating system's host name.
QString ObtemNomeMaquina();
