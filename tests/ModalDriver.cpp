/*
 * Answers modal windows in tests. Handlers queued with then and thenWindow run front first, on the
 * next active modal window or the first visible top-level window of a given class. A timer polls
 * every 5 ms from construction on. A modal window that no handler takes is recorded in m_failures
 * and closed, so the test goes on, and windows already handled are kept in m_handled and never
 * taken twice.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

QString describe(QWidget *w)
{
    if (auto *box = qobject_cast<QMessageBox *>(w))
        return QStringLiteral("message box \"%1\": %2").arg(box->windowTitle(), box->text());
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(w->metaObject()->className()), w->windowTitle());
}

void typeText(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    for (const QChar c : text) {
        // ASCII goes through keyClick as a key; other characters are sent as text only, with
        // Key_unknown.
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

ModalDriver::ModalDriver()
{
    schedule();
}

void ModalDriver::then(Handler handler)
{
    m_queue.push_back({QByteArray(), std::move(handler)});
}

void ModalDriver::thenWindow(const char *className, Handler handler)
{
    m_queue.push_back({QByteArray(className), std::move(handler)});
}

void ModalDriver::expectBox(const QString &caption, QMessageBox::Icon icon, const QString &text)
{
    then([this, caption, icon, text](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        // The box is refused whether or not it matched, so the code that opened it carries on.
        if (!box)
            m_failures << QStringLiteral("expected the box \"%1\", got %2").arg(text, describe(w));
        else if (box->windowTitle() != caption || box->icon() != icon || box->text() != text)
            m_failures << QStringLiteral("expected the box \"%1\": %2 (icon %3), got %4 (icon %5)")
                              .arg(caption, text)
                              .arg(int(icon))
                              .arg(describe(w))
                              .arg(int(box->icon()));
        refuse(w);
    });
}

void ModalDriver::expectAtencao(const QString &text)
{
    expectBox(QStringLiteral("Atenção"), QMessageBox::Information, text);
}

void ModalDriver::expectError()
{
    then([this](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        // Any critical box counts; its text goes to m_errors for the test to check.
        if (!box || box->icon() != QMessageBox::Critical)
            m_failures << QStringLiteral("expected an error box, got %1").arg(describe(w));
        else
            m_errors << box->text();
        refuse(w);
    });
}

void ModalDriver::schedule()
{
    // A fresh single-shot timer each time, so that polling goes on inside the
    // nested event loop of a window that a handler has just opened.
    QTimer::singleShot(5, this, &ModalDriver::tick);
}

bool ModalDriver::handled(QWidget *w) const
{
    // A window destroyed since leaves its QPointer null, which matches nothing.
    for (const QPointer<QWidget> &p : m_handled)
        if (p == w)
            return true;
    return false;
}

QWidget *ModalDriver::candidate(const Entry &entry) const
{
    // Without a class the handler takes the active modal window, which tick still checks against
    // m_handled.
    if (entry.className.isEmpty())
        return QApplication::activeModalWidget();
    // A window of the class need not be modal.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(entry.className.constData()) && !handled(w))
            return w;
    return nullptr;
}

void ModalDriver::refuse(QWidget *w)
{
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        // A box with an OK button is answered by clicking it; any other box is rejected.
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
    } else if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->reject();
    } else {
        w->close();
    }
}

void ModalDriver::tick()
{
    // Rescheduled before the handler runs, since a handler that opens a window blocks in that
    // window's loop.
    schedule();
    QWidget *w = m_queue.empty() ? nullptr : candidate(m_queue.front());
    if (w && !handled(w)) {
        m_handled << w;
        Handler handler = std::move(m_queue.front().handler);
        m_queue.pop_front();
        handler(w);
        return;
    }
    // When the front handler finds nothing, a modal window that no one took is a failure; for
    // example, an error box that appears while the front waits for a window of some class is
    // refused and recorded.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && !handled(modal)) {
        m_handled << modal;
        m_failures << QStringLiteral("unexpected %1").arg(describe(modal));
        refuse(modal);
    }
}

bool noMeioDaTela(const QWidget *w)
{
    const QPoint meio = w->screen()->availableGeometry().center();
    const QPoint janela = w->frameGeometry().center();
    // One pixel of slack on each axis for rounding when a size is halved.
    return qAbs(meio.x() - janela.x()) <= 1 && qAbs(meio.y() - janela.y()) <= 1;
}

QAction *acao(QWidget *w, const char *name)
{
    auto *a = w->findChild<QAction *>(QLatin1String(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}
