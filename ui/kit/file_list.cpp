#include "ui/kit/file_list.h"

#include "ui/kit/folder_reading.h"
#include "ui/kit/fonts.h"
#include "ui/kit/name_list_model.h"
#include "ui/kit/qt_yield.h"

#include <QListView>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag {

namespace {

// What the flags need to know about one entry; nothing for a folder, which a file list
// never shows.
std::optional<file_attributes> attributes_of(int folder_fd, const char* name) {
    file_attributes attributes;
    attributes.hidden = name[0] == '.';
    struct stat info {};
    if (::fstatat(folder_fd, name, &info, 0) != 0) {
        // A symlink that leads nowhere is listed as a system entry.
        attributes.system = true;
        return attributes;
    }
    if (S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    attributes.regular = S_ISREG(info.st_mode);
    attributes.system = !attributes.regular;
    attributes.read_only =
        attributes.regular && ::faccessat(folder_fd, name, W_OK, AT_EACCESS) != 0;
    return attributes;
}

// An open folder, closed however the reading ends.
class folder_reader {
public:
    explicit folder_reader(const std::string& folder) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            dir_ = ::fdopendir(fd);
            if (dir_ == nullptr) {
                ::close(fd);
            }
        }
    }
    ~folder_reader() {
        if (dir_ != nullptr) {
            ::closedir(dir_);
        }
    }
    folder_reader(const folder_reader&) = delete;
    folder_reader& operator=(const folder_reader&) = delete;

    bool is_open() const { return dir_ != nullptr; }
    int fd() const { return ::dirfd(dir_); }
    const dirent* next() { return ::readdir(dir_); }

private:
    DIR* dir_ = nullptr;
};

} // namespace

file_list::file_list(QWidget* container, const std::string& name)
    : view_(new QListView(container)), model_(new name_list_model(view_)) {
    view_->setModel(model_);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of one font: the view need not measure 100,000 of them.
    view_->setUniformItemSizes(true);
    view_->setLayoutMode(QListView::Batched);
    attach(view_, name);
}

file_list::~file_list() {
    // A listing running in a nested event loop must not come back to a list that is gone.
    ++state_->generation;
}

bool file_list::set_Path(const std::string& path) {
    const std::optional<std::string> folder = plain_folder(path);
    if (!folder) {
        return false;
    }
    if (*folder == path_) {
        return true;
    }
    switch (relist(*folder)) {
    case listing_result::refused:
        return false;
    case listing_result::superseded:
        // A handler that ran meanwhile listed another folder; this list may even be gone.
        return true;
    case listing_result::done:
        break;
    }
    if (on_path_change) {
        on_path_change();
    }
    return true;
}

// Lists the open folder again; nothing to do before the first folder.
bool file_list::relist_open_folder() {
    return path_.empty() || relist(path_) != listing_result::refused;
}

bool file_list::set_Pattern(const std::string& pattern) {
    pattern_ = pattern;
    return relist_open_folder();
}

namespace {

bool set_flag(bool& flag, bool on) {
    const bool changed = flag != on;
    flag = on;
    return changed;
}

} // namespace

bool file_list::set_Normal(bool on) {
    return !set_flag(filter_.normal, on) || relist_open_folder();
}

bool file_list::set_ReadOnly(bool on) {
    return !set_flag(filter_.read_only, on) || relist_open_folder();
}

bool file_list::set_Archive(bool on) {
    return !set_flag(filter_.archive, on) || relist_open_folder();
}

bool file_list::set_Hidden(bool on) {
    return !set_flag(filter_.hidden, on) || relist_open_folder();
}

bool file_list::set_System(bool on) {
    return !set_flag(filter_.system, on) || relist_open_folder();
}

bool file_list::Refresh() {
    return relist_open_folder();
}

// Reads the folder, processing pending events after every batch of entries. A listing
// asked for by a handler that ran meanwhile supersedes this one, which then stops.
file_list::listing_result file_list::relist(const std::string& folder) {
    folder_reader reader(folder);
    if (!reader.is_open()) {
        return listing_result::refused;
    }
    const std::shared_ptr<listing_state> state = state_;
    const unsigned mine = ++state->generation;
    const name_pattern pattern(pattern_);
    const attribute_filter filter = filter_;
    std::vector<std::string> names;
    int since_yield = 0;
    ++state->depth;
    while (const dirent* entry = reader.next()) {
        const char* name = entry->d_name;
        const bool dots =
            name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
        if (!dots && pattern.matches(name)) {
            const std::optional<file_attributes> attributes = attributes_of(reader.fd(), name);
            if (attributes && admitted(*attributes, filter)) {
                names.emplace_back(name);
            }
        }
        if (++since_yield == batch_size) {
            since_yield = 0;
            process_pending_events();
            if (state->generation != mine) {
                --state->depth;
                return listing_result::superseded;
            }
        }
    }
    --state->depth;
    std::sort(names.begin(), names.end(), name_before);
    std::vector<name_list_model::row> rows;
    rows.reserve(names.size());
    for (std::string& name : names) {
        QString shown = readable_name(name);
        rows.push_back({std::move(name), std::move(shown), QIcon()});
    }
    model_->reset_rows(std::move(rows));
    path_ = folder;
    return listing_result::done;
}

int file_list::ListCount() const {
    return model_->count();
}

std::string file_list::List(int index) const {
    if (index < 0 || index >= model_->count()) {
        return {};
    }
    return model_->at(index).raw;
}

bool file_list::Selected(int index) const {
    if (index < 0 || index >= model_->count()) {
        return false;
    }
    return view_->selectionModel()->isSelected(model_->index(index));
}

bool file_list::set_Selected(int index, bool selected) {
    if (index < 0 || index >= model_->count()) {
        return false;
    }
    view_->selectionModel()->select(model_->index(index), selected ? QItemSelectionModel::Select
                                                                   : QItemSelectionModel::Deselect);
    return true;
}

int file_list::ListIndex() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::string file_list::FontName() const {
    return face_of(view_->font());
}

bool file_list::set_FontName(const std::string& face) {
    view_->setFont(with_face(view_->font(), face));
    return true;
}

} // namespace brimtag
