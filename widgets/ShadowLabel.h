#pragma once

#include <QLabel>

// A label whose text carries a white shadow one pixel down and to the right.
class ShadowLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ShadowLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_shadow = Qt::white;
};
