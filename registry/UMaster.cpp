#include "UMaster.h"

#include "widgets/Centraliza.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextEdit>

TMaster::TMaster(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Master"));
    setWindowTitle(QStringLiteral("Formulário Master"));
    resize(700, 450);
    // Keys reach the window before its controls.
    qApp->installEventFilter(this);
}

void TMaster::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_centrada && !event->spontaneous()) {
        m_centrada = true;
        CentralizaNaTela(this);
    }
}

bool TMaster::EnterAvanca(const QWidget *focused)
{
    return !qobject_cast<const QAbstractItemView *>(focused) && !qobject_cast<const QComboBox *>(focused)
           && !qobject_cast<const QTextEdit *>(focused) && !qobject_cast<const QPlainTextEdit *>(focused);
}

bool TMaster::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // Once per key: when it reaches its control, not again as it travels
        // up to the control's parents.
        const bool travelling = event == m_tecla && key->timestamp() == m_instante && m_alvo && w != m_alvo
                                && w->isAncestorOf(m_alvo);
        if (!travelling && w->window() == this) {
            m_tecla = event;
            m_instante = key->timestamp();
            m_alvo = w;
            FormKeyDown(key);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMaster::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (EnterAvanca(QApplication::focusWidget()))
            focusNextChild();
    }
}

void TMaster::keyPressEvent(QKeyEvent *event)
{
    // Esc has already asked the window to close; the dialog's own Esc would
    // close it without asking, and Enter has no default button to press.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
