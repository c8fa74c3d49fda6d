// vantrel-icon-render: writes the program's own drawn icon as the PNG files of the hicolor theme, so the
// desktop menu shows the same picture as the window and the About box.
//   vantrel-icon-render OUTPUT-FOLDER    makes OUTPUT-FOLDER/<n>x<n>/apps/vantrel.png for every usual size
#include "ui/icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

using namespace vantrel;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: vantrel-icon-render OUTPUT-FOLDER" << Qt::endl;
        return 2;
    }
    const QIcon icon = vantrelIcon(IconId::Program);
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[1]).arg(side);
        const QString file = folder + QStringLiteral("/vantrel.png");
        if (!QDir().mkpath(folder) || !icon.pixmap(side, side).save(file, "PNG")) {
            QTextStream(stderr) << "vantrel-icon-render: cannot write " << file << Qt::endl;
            return 1;
        }
    }
    return 0;
}
