// The program's own start-up with a scripted login. It prints "login" when
// the login window has first been painted and "main" when the main window has,
// then closes the main window (which ends the use and the program). With
// VORN_BENCH_STOP=login or main it ends at once after that paint, so that an
// instruction count covers the start-up up to there.
// Built as "Protocolo.startup" so that its identity is the program's.

#include "access/USenha.h"
#include "app/Startup.h"
#include "app/UPrincipal.h"
#include "tests/Controles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

void key(QWidget *target, int code, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

void type(QWidget *target, const QString &text)
{
    for (const QChar c : text)
        key(target, Qt::Key_0 + c.digitValue(), QString(c));
}

class Probe : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        // A window's first paint event starts the painting of the window and
        // its controls; it has been shown once control is back in the event loop.
        if (!m_login && watched->inherits("TFrmSenha")) {
            m_login = true;
            auto *window = static_cast<TFrmSenha *>(watched);
            QTimer::singleShot(0, window, [window] {
                report("login");
                type(controle<QLineEdit>(window, "edtMatricula"), QStringLiteral("1004"));
                type(controle<QLineEdit>(window, "edtSenha"), QStringLiteral("123456"));
                key(controle<QLineEdit>(window, "edtSenha"), Qt::Key_Return, QString());
            });
        } else if (!m_main && watched->inherits("TFPrincipal")) {
            m_main = true;
            auto *window = static_cast<QWidget *>(watched);
            QTimer::singleShot(0, window, [window] {
                report("main");
                window->close();
            });
        }
        return false;
    }

private:
    static void report(const char *what)
    {
        std::printf("%s\n", what);
        std::fflush(stdout);
        if (qEnvironmentVariable("VORN_BENCH_STOP") == QLatin1String(what))
            _exit(0);
    }

    bool m_login = false;
    bool m_main = false;
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Probe probe;
    app.installEventFilter(&probe);
    return IniciaPrograma(app);
}
