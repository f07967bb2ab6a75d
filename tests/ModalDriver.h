#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <functional>

// Answers the windows a test makes appear, as a person would: each queued
// handler gets the next new modal window (or, when it names a class, the
// next visible top-level window of that class) and acts on it with typed
// keys and clicks. It keeps polling inside the nested event loops that
// modal windows run, so a handler may itself make the next window appear.
// A modal window that no handler expects is noted as a failure and closed.
class QAction;
class QLineEdit;

class ModalDriver : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(QWidget *)>;

    ModalDriver();

    void then(Handler handler);
    void thenWindow(const char *className, Handler handler);
    // A message box with this caption, icon and text, answered with OK.
    void expectBox(const QString &caption, QMessageBox::Icon icon, const QString &text);
    // The access-control box: "Atenção", information icon, OK.
    void expectAtencao(const QString &text);
    // The application's error box, whatever its text; the text is kept in errors().
    void expectError();

    bool allHandled() const { return m_queue.empty(); }
    const QStringList &failures() const { return m_failures; }
    const QStringList &errors() const { return m_errors; }

private:
    struct Entry
    {
        QByteArray className;  // empty: the next modal window
        Handler handler;
    };

    void schedule();
    void tick();
    QWidget *candidate(const Entry &entry) const;
    bool handled(QWidget *w) const;
    void refuse(QWidget *w);

    std::deque<Entry> m_queue;
    QList<QPointer<QWidget>> m_handled;
    QStringList m_failures;
    QStringList m_errors;
};

// A description of a window for failure messages.
QString describe(QWidget *w);

// The window's action of that name; the test stops when there is none.
QAction *acao(QWidget *w, const char *name);

// Whether the window's frame stands in the middle of the screen's work area.
bool noMeioDaTela(const QWidget *w);

// Types the text into the box key by key; letters outside ASCII come as the keyboard's text.
void typeText(QLineEdit *edit, const QString &text);
