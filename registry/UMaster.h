#pragma once

#include <QDialog>
#include <QPointer>

// The keyboard behaviour shared by the registry windows. The window sees
// every key before the focused control: Esc asks the window to close, and
// Enter moves the focus on (except in grids, combo and list boxes and
// multi-line text), and neither key is taken from the control. It opens in
// the middle of the screen at the size its derived window gave it.
class TMaster : public QDialog
{
    Q_OBJECT

public:
    explicit TMaster(QWidget *parent = nullptr);

    // Whether Enter in this control moves the focus to the next one.
    static bool EnterAvanca(const QWidget *focused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void FormKeyDown(QKeyEvent *event);

private:
    bool m_centrada = false;
    // The key being delivered, and the control it was delivered to first.
    const QEvent *m_tecla = nullptr;
    quint64 m_instante = 0;
    QPointer<QWidget> m_alvo;
};
