// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browse/file_filter.h"
#include "ui/kit/control.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QListView;

namespace brimtag {
class file_reading;
}

namespace brimtag {

class name_list_model;
class sorted_name_rows;

// A file list: the files of one folder that pass the pattern and the five attribute
// flags (file_filter.h), in letter order, with extended selection (ranges, and single
// entries added or removed with Ctrl). A folder is read in batches with the pending
// events processed between them, so a folder of 100,000 files lists without freezing the
// window; when a setter returns, the list is complete (unless a handler run during the
// reading asked for another listing, which then wins).
class file_list : public control {
public:
    file_list(QWidget* container, const std::string& name);
    ~file_list() override;

    // The folder, without a final "/" ("/" for the root); empty before any.
    std::string Path() const { return path_; }
    // Lists a folder given with or without a final "/"; raises PathChange inside the call
    // when the folder changes. Refused (false, nothing changed): a relative path, a folder
    // that cannot be read.
    bool set_Path(const std::string& path);

    std::string Pattern() const { return pattern_; }
    // Lists the folder again with the new pattern (no event). The selection stays on the
    // files still listed; a file the pattern hid for a while is selected again when a
    // later pattern shows it, unless the selection was changed in between. So typing a
    // pattern keystroke by keystroke keeps what was selected.
    bool set_Pattern(const std::string& pattern);

    bool Normal() const { return filter_.normal; }
    bool ReadOnly() const { return filter_.read_only; }
    bool Archive() const { return filter_.archive; }
    bool Hidden() const { return filter_.hidden; }
    bool System() const { return filter_.system; }
    // Each lists the folder again when the flag changes; the selection stays as with a
    // new pattern.
    bool set_Normal(bool on);
    bool set_ReadOnly(bool on);
    bool set_Archive(bool on);
    bool set_Hidden(bool on);
    bool set_System(bool on);

    int ListCount() const;
    // The bare file name, exactly the bytes the file system has; empty out of range.
    std::string List(int index) const;
    bool Selected(int index) const;
    bool set_Selected(int index, bool selected);
    int ListIndex() const;

    // Reads the folder again (new and removed files show); the selection is lost.
    bool Refresh();

    std::string FontName() const;
    bool set_FontName(const std::string& face);

    // Whether a listing is under way (true only while events run inside a listing).
    bool listing() const { return state_->depth > 0; }

    // While held, a new folder, pattern or flag is taken at once (Path and PathChange as
    // ever, a folder that cannot be opened refused as ever) but its files are not read
    // yet: a window can show itself before its lists hold 100,000 names. Released, the
    // list reads them in batches from the event loop, letting the window draw between
    // them. Whatever asks for the entries before then gets them read there and then.
    void hold_listing();
    void release_listing();
    // Whether entries are still to be read.
    bool listing_pending() const { return pending_; }
    // Entries read between two rounds of pending events.
    static constexpr int batch_size = 2000;

    std::function<void()> on_path_change;

private:
    enum class listing_result { done, refused, superseded };
    listing_result relist(const std::string& folder);
    bool relist_open_folder();
    // The open folder listed again through another filter, the selection kept.
    bool refilter();
    void remember_selection();
    void restore_selection();
    // The entries of the open folder, read without a break, for a reader that cannot wait.
    void complete_listing() const;
    void read_next_batch(std::shared_ptr<file_reading> reading,
                         std::shared_ptr<sorted_name_rows> rows, unsigned mine);
    // Reads one batch into rows; false once the folder has been read to its end.
    static bool read_batch(file_reading& reading, sorted_name_rows& rows);
    void show_rows(sorted_name_rows& rows);

    QListView* view_;
    name_list_model* model_;
    std::string path_;
    std::string pattern_ = "*.*";
    attribute_filter filter_;
    bool holding_ = false;
    bool pending_ = false;
    // The selection a new filter keeps, by name, and the entry that had the keyboard's
    // cursor; kept while only new filters come, let go once the selection changes.
    bool keeping_selection_ = false;
    bool restoring_ = false;
    std::vector<std::string> kept_selection_; // sorted
    std::string kept_current_;
    // Shared with the listings under way, which may outlive the list: a listing that comes
    // back from the pending events finds out from it whether it still counts.
    struct listing_state {
        unsigned generation = 0;
        int depth = 0;
    };
    std::shared_ptr<listing_state> state_ = std::make_shared<listing_state>();
};

} // namespace brimtag
