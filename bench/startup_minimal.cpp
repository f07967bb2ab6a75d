// The floor: a Qt program that shows one small dialog, prints "shown" once it
// has first been painted, and ends (at once when VORN_BENCH_STOP is set).

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <unistd.h>

namespace {

class Probe : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Shown once its first painting is done and control is back in the event loop.
        if (event->type() == QEvent::Paint && watched->inherits("QDialog") && !m_shown) {
            m_shown = true;
            QTimer::singleShot(0, qApp, [] {
                std::printf("shown\n");
                std::fflush(stdout);
                if (qEnvironmentVariableIsSet("VORN_BENCH_STOP"))
                    _exit(0);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool m_shown = false;
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Probe probe;
    app.installEventFilter(&probe);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Olá")));
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    dialog.show();
    return app.exec();
}
