// A label of plain text that skips a paint reaching none of its glyphs.
//
// Labels here stand side by side, and a box a few pixels over its neighbour
// is painted again for that sliver whenever the neighbour changes: a click
// that clears a field repaints the column the field's label shares with it.
// QLabel lays its text out and draws it for each paint, whatever part the
// paint reaches; this label first asks whether the paint reaches the text's
// glyphs, and paints nothing when it does not. What reaches the display is
// the same (tests/test_text_label.cpp compares every row and column with a
// plain label's). bench/run_click.py times the click on "Calculer";
// callgrind's count of the instructions of one click of
// bench_velmorade_click, with and without this label, shows what it saves.
#pragma once

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>
#include <optional>

namespace velmorade::app {

class TextLabel : public QLabel {
    Q_OBJECT
public:
    TextLabel(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the text's glyphs can be, in the label's coordinates; empty when
    // that is not known here (the label is then painted as QLabel paints
    // it).
    QRect inkArea() const;

    // The last glyph area found, and what it was found for.
    struct Ink {
        QString text;
        QFont font;
        QRect layout;
        int alignment;
        QRect area;
    };
    mutable std::optional<Ink> ink_;
};

}  // namespace velmorade::app
