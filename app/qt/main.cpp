// Velmorade: start-up. Builds the program on screen and runs the event loop
// until the last window closes. No handler of the program runs before the
// person acts.
#include <QApplication>

#include "app/qt/startup.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    velmorade::app::ProgramStart start;
    return application.exec();
}
