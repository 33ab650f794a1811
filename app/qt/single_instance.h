// One program per session: the first start owns the well-known name
// org.example.velmorade on the session bus and serves
// org.freedesktop.Application at /org/example/velmorade; a later start finds
// it, asks it to come to the front (Activate) and ends without a window. A
// launcher reaches the first start the same way, through the desktop entry
// (DBusActivatable) or the installed D-Bus service file.
#pragma once

#include <QObject>
#include <QPointer>

namespace velmorade::app {

class QtProgram;

class SingleInstance : public QObject {
public:
    // Connects to the session bus, which blocks its caller for a millisecond
    // or more; safe on any thread once the QApplication exists. The start
    // calls it on a thread of its own while the main window is built, then
    // ask() on the same thread.
    static void ReachSessionBus();

    SingleInstance();
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Needs the QApplication to exist; call once, before any window is
    // shown. Does what ask() does unless ask() has run: connects to the
    // session bus unless that is done, then blocks for at most one round
    // trip to the bus daemon and one to the running program.
    //
    // With a session bus, asks for the name. When it is free, this process
    // owns it and serves Activate from now on (before serve() is called,
    // Activate has nothing to raise and does nothing: the first window comes
    // up in front by itself). When another process owns it, that process is
    // asked to come to the front and handedOver() is true: the caller ends
    // with status 0 without opening a window.
    //
    // Without a session bus, when the bus refuses the name or when the
    // running program does not answer within two seconds, this process runs
    // on its own, as if it were alone: handedOver() is false and it owns no
    // name.
    void claim();
    // What claim() asks of the bus, alone: safe on another thread, which the
    // start uses to have it done while the main window is built; claim()
    // then only finishes. Once only; claim() must still be called, on the
    // object's own thread, after this has returned.
    void ask();

    bool handedOver() const { return handedOver_; }
    // True while this process owns the name and serves Activate (until the
    // event loop ends).
    bool serving() const { return serving_; }

    // The windows Activate brings to the front: the main window while it is
    // open (restored if minimised), otherwise the hit-location window; with
    // neither, nothing. The program may be destroyed first.
    void serve(QtProgram& program);

    // What Activate does; also what a second start causes.
    void bringToFront();

private:
    // Gives the name and the object back to the bus; done when the event
    // loop ends.
    void release();

    QPointer<QtProgram> program_;
    bool asked_ = false;
    bool handedOver_ = false;
    bool serving_ = false;
};

}  // namespace velmorade::app
