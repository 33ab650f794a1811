// The main() of a test of the toolkit binding: one QApplication for the whole
// binary, the platform and the locale the test's own whatever the caller's.
//
// Offscreen, so that no display is needed and no window manager moves or
// activates a window behind the test's back; French, the program's only
// language, for the numbers it reads and writes. The windows close one by one
// and the test goes on: the program's end is tested end to end.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QTest>

namespace velmorade::testing {

template <typename Test>
int RunBindingTest(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace velmorade::testing

#define VELMORADE_BINDING_TEST_MAIN(TestClass)                          \
    int main(int argc, char* argv[]) {                                  \
        return ::velmorade::testing::RunBindingTest<TestClass>(argc, argv); \
    }
