// The reference for the memory-limit test: a bare Qt Widgets window with one
// label, as small a program as the toolkit allows, run until it is killed.
// Where it fails under a limit, the toolkit fails, whatever the program does.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Fenêtre nue"));
    label.setWindowTitle(QStringLiteral("Fenêtre nue"));
    label.resize(581, 301);
    label.show();
    return application.exec();
}
