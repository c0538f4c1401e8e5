// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rows of a list or a drop-down that hold everything their text draws. A view makes each
// row as tall as its font's height, which ends at the face's descent; the Japanese Gothic
// face draws its underscore across that end (IPAGothic at 9 points: half in the row, half
// in the next). The row's highlight band then stops above the underscore, and the next row,
// when it paints its own background, covers it: "alpha_shot.txt" reads "alpha shot.txt".
// These rows are as tall as they must be for the style to draw the underscore inside the
// band, the text centred as before: found by drawing a row as the view's style draws it,
// since where the text lands depends on the face's fractional ascent and descent and on the
// screen's pixel ratio, with a pixel of room above and below.

class QAbstractItemView;
class QComboBox;
class QStyleOptionViewItem;

namespace brimtag {

// The height of a row of one line of the option's font that shows its underscores whole,
// selected or not, at the screen's pixel ratio: the font's height or a few pixels more.
int whole_row_height(const QStyleOptionViewItem& option);

// The view's rows (a combo box's: its drop-down rows) hold their text's ink whole.
void keep_rows_whole(QAbstractItemView& view);
void keep_rows_whole(QComboBox& box);

} // namespace brimtag
