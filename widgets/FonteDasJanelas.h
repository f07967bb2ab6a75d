#pragma once

#include <QFont>

class QString;

// The font the windows' pixel layouts are measured for: the given font at
// 8 points.
QFont FonteDasJanelas(const QFont &base);

// The font at the largest size, down to 6 points in half points, at which the
// one-line text is no wider than the width: a fixed-size button's caption then
// shows whole wherever the font installed is wider than the one it was laid
// out for.
QFont FonteQueCabe(const QFont &font, const QString &text, int width);
