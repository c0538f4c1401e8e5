// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A dialog's text in which the paths it names stay whole: a label breaks its lines after
// every "/", so a path would otherwise run on from the end of one line to the start of the
// next. Each path is kept on one line; one wider than the room given has its middle give
// way to "…", so that its start and its file name both stay in view.

#include <QString>
#include <string>
#include <vector>

class QFontMetrics;
class QMessageBox;
class QWidget;

namespace brimtag {

// The text as rich text for a label: every occurrence of each of the paths on one line,
// elided in the middle to max_width pixels of the font (so the label, at least as wide as
// its widest word, takes the path whole onto a line of its own where the line it starts on
// has no room left); everything else plain (markup in it shown as it is), LF ending a
// line.
QString text_keeping_paths_whole(const QString& text, const std::vector<QString>& paths,
                                 const QFontMetrics& metrics, int max_width);

// The widest a path of a dialog may be on its screen: less than a box may be wide there
// beside its icon, and no more than a comfortable reading width of its font.
int dialog_path_width(const QWidget& dialog);

// Shows the text so in a message box, with the whole text in the tooltip and accessible
// description of its label, for the part of a path the box leaves out.
void set_text_keeping_paths_whole(QMessageBox& box, const QString& text,
                                  const std::vector<QString>& paths);

} // namespace brimtag
