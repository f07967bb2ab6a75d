#pragma once

#include <QFont>

// The font the windows' pixel layouts are measured for: the given font at
// 8 points.
QFont FonteDasJanelas(const QFont &base);
