// The reference for the click-to-screen probe: a bare Qt Widgets window of
// the main window's size whose button, at the place of the resistance
// panel's "Calculer", sets a label at the place of its result, alternately
// "Réussite" and "Echec". It stands at the top right of the display.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "bench/click_target.h"

using namespace velmorade::bench;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setGeometry(640, 0, 581, 301);
    QPushButton button(QStringLiteral("Calculer"), &window);
    button.setGeometry(100, 100, 81, 21);
    QLabel label(&window);
    label.setGeometry(200, 60, 81, 21);
    bool success = false;
    QObject::connect(&button, &QPushButton::clicked, &label, [&] {
        success = !success;
        label.setText(success ? QStringLiteral("Réussite") : QStringLiteral("Echec"));
    });
    window.show();
    window.move(640, 0);
    ClickTarget target(&window, &button, &label);
    return application.exec();
}
