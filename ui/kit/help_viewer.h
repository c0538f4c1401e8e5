// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The help viewer: the help document opens in whatever the desktop shows HTML with.
//
// The window knows its help file by the classic path, the program's folder + the base name
// + ".hlp". The document itself is HTML, found by that path's base name + ".html":
//   1. beside the program (a build folder, or a portable copy), else
//   2. in share/brimtag/ of the prefix the program is installed under (the program in
//      <prefix>/bin), else
//   3. in share/brimtag/ of the prefix this build installs to.
// Not in share/doc/: a system may leave out or delete what is there, and the program needs
// its document.
// When none of them exists, the first is handed over all the same: the viewer says what
// is missing.

#include <functional>
#include <string>
#include <vector>

namespace brimtag {

// The help document the help file opens as, and its file:// URL.
std::string help_document_path(const std::string& help_file);
std::string help_document_url(const std::string& help_file);

// Opens the help document at its contents. False when the desktop could not be asked to
// show it (no viewer at all); the document's own existence is not checked. The desktop is
// asked through xdg-open where it is installed, which answers later: when it finds no
// program to show the document, `no_viewer` is called then, on this thread.
bool show_help_contents(const std::string& help_file,
                        const std::function<void()>& no_viewer = nullptr);

// --- for tests ---
// While recording, show_help_contents() opens nothing and keeps the URLs it would open.
void record_help_instead_of_opening(bool recording);
std::vector<std::string> take_recorded_help_urls(); // the record so far, cleared
// Waits until every xdg-open started is done, and its answer handled.
void wait_for_help_openers();

} // namespace brimtag
