// The program itself, with Start pressed as soon as its window is shown: lets a test reach a real
// process in the middle of a run. Each message box it shows is named on standard output as
// "box: <text>", so that a test can tell from outside when one is open.
#include "ui/main_window.h"
#include "ui/program_main.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <cstdio>

using namespace vantrel;

namespace {

class BoxReporter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                std::printf("box: %s\n", box->text().toUtf8().constData());
                std::fflush(stdout);
            }
        return false;
    }
};

}  // namespace

int main(int argc, char *argv[])
{
    return runVantrel(argc, argv, [](MainWindow &window) {
        QApplication::instance()->installEventFilter(new BoxReporter(QApplication::instance()));
        window.START_ACQUISITION();
    });
}
