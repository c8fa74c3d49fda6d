// bare_window: the yardstick of start-up, an empty QMainWindow shown maximized as the program's is.
//   bare_window          the empty window, titled "Bare window"
//   bare_window --text   the same window with one label of text, titled "Text window": the floor of
//                        any window whose first frame has text, which the empty one never pays for
//                        (the font configuration, the font database and a first font engine).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool text = argc > 1 && qstrcmp(argv[1], "--text") == 0;
    QMainWindow window;
    window.setWindowTitle(text ? QStringLiteral("Text window") : QStringLiteral("Bare window"));
    if (text)
        window.setCentralWidget(new QLabel(QStringLiteral("0.000 V DC"), &window));
    window.showMaximized();
    return app.exec();
}
