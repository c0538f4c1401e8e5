// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Two one-line texts side by side in one line, as a status line's message and the standing
// fact beside it. The first takes the room its text needs whole; the second has what is
// left, and gives way down to its least width (fitted_text.h) before the first gives way
// at all; below that the second keeps its least width or a third of the line, whichever
// is less, so it never vanishes. Each shares the room anew whenever either text changes and
// whenever the line is resized.

#include <QWidget>

namespace brimtag {

class elided_label;

class shared_line : public QWidget {
public:
    explicit shared_line(QWidget* container);

    // The two texts, made with this line as their container.
    void share(elided_label& first, elided_label& second);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The width each text is given out of a line of width: the first's, the second's
    // is the rest.
    static int first_width(int width, int first_whole, int first_least, int second_least);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    elided_label* first_ = nullptr;
    elided_label* second_ = nullptr;
};

} // namespace brimtag
