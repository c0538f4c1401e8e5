// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/folder_list.h"

#include "browse/folder_reading.h"
#include "browse/mounted_volumes.h"
#include "ui/kit/name_list_model.h"
#include "ui/kit/twips.h"
#include "ui/kit/whole_rows.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>

namespace brimtag {

namespace {

int button_code(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int shift_code(Qt::KeyboardModifiers modifiers) {
    return ((modifiers & Qt::ShiftModifier) ? 1 : 0) | ((modifiers & Qt::ControlModifier) ? 2 : 0) |
           ((modifiers & Qt::AltModifier) ? 4 : 0);
}

// The ancestors of a plain folder, "/" first and the folder itself last.
std::vector<std::string> ancestors_of(const std::string& folder) {
    std::vector<std::string> chain{"/"};
    std::size_t at = 1;
    while (at < folder.size()) {
        const std::size_t next = folder.find('/', at);
        chain.push_back(folder.substr(0, next));
        if (next == std::string::npos) {
            break;
        }
        at = next + 1;
    }
    return chain;
}

std::string last_name(const std::string& folder) {
    if (folder == "/") {
        return folder;
    }
    return folder.substr(folder.rfind('/') + 1);
}

} // namespace

// The list view: a press is handed to the window after the list highlighted the entry,
// a double-click or Enter opens the highlighted entry, and drops come to the window.
class folder_list::list_view : public QListView {
public:
    list_view(QWidget* parent, folder_list& owner) : QListView(parent), owner_(owner) {
        setAcceptDrops(true);
        setDragEnabled(false);
        setDropIndicatorShown(false);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setUniformItemSizes(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QListView::mousePressEvent(event);
        if (owner_.on_mouse_down) {
            const QPointF at = event->position();
            owner_.on_mouse_down(button_code(event->button()), shift_code(event->modifiers()),
                                 pixels_to_twips(at.x()), pixels_to_twips(at.y()));
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QListView::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton) {
            owner_.open_highlighted();
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            owner_.open_highlighted();
            return;
        }
        QListView::keyPressEvent(event);
    }
    // A list made shorter (a small screen, the bar between the panes) keeps the open folder
    // in view: a list scrolls to its current row only when the row changes.
    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        if (currentIndex().isValid()) {
            scrollTo(currentIndex());
        }
    }
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        if (owner_.on_ole_drag_drop) {
            owner_.on_ole_drag_drop(read_drop(event->mimeData()));
        }
    }

private:
    folder_list& owner_;
};

folder_list::folder_list(QWidget* container, const std::string& name)
    : view_(new list_view(container, *this)), model_(new name_list_model(view_)) {
    view_->setModel(model_);
    keep_rows_whole(*view_);
    attach(view_, name);
    QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, events(),
                     [this](const QModelIndex& current, const QModelIndex&) {
                         const int depth = static_cast<int>(ancestors_.size());
                         list_index_ = current.isValid() ? current.row() - depth : -1;
                     });
}

bool folder_list::set_Path(const std::string& path) {
    std::optional<std::string> folder = plain_folder(path);
    if (!folder) {
        return false;
    }
    // A drive text names the volume rather than its top folder when it moves to another
    // volume: the folder last open there comes back.
    const std::vector<std::string> volumes = mounted_volumes();
    const bool drive_text = std::find(volumes.begin(), volumes.end(), path) != volumes.end();
    if (drive_text && !path_.empty() && volume_of(volumes, path_) != path) {
        const auto remembered = folder_of_volume_.find(path);
        if (remembered != folder_of_volume_.end() && read_subfolders(remembered->second)) {
            folder = remembered->second;
        }
    }
    return open_folder(*folder, volumes);
}

bool folder_list::open_folder(const std::string& folder, const std::vector<std::string>& volumes) {
    std::optional<std::vector<std::string>> subfolders = read_subfolders(folder);
    if (!subfolders) {
        return false;
    }
    if (folder == path_) {
        return true;
    }
    path_ = folder;
    ancestors_ = ancestors_of(folder);
    subfolders_ = std::move(*subfolders);
    if (const auto volume = volume_of(volumes, folder)) {
        folder_of_volume_[*volume] = folder;
    }
    rebuild();
    if (on_change) {
        on_change();
    }
    return true;
}

void folder_list::rebuild() {
    const QStyle* style = QApplication::style();
    const QIcon open_icon = style->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed_icon = style->standardIcon(QStyle::SP_DirClosedIcon);
    std::vector<name_list_model::row> rows;
    rows.reserve(ancestors_.size() + subfolders_.size());
    // Each step down the tree is indented by two spaces, the subfolders one step below
    // the open folder. A screen reader hears the name and its level instead of the spaces.
    QString indent;
    int level = 1;
    for (const std::string& ancestor : ancestors_) {
        const QString name = readable_name(last_name(ancestor));
        rows.push_back({ancestor, indent + name, open_icon, name, level++});
        indent += QStringLiteral("  ");
    }
    for (const std::string& name : subfolders_) {
        const QString shown = readable_name(name);
        rows.push_back({join_path(path_, name), indent + shown, closed_icon, shown, level});
    }
    model_->reset_rows(std::move(rows));
    list_index_ = -1;
    view_->setCurrentIndex(model_->index(static_cast<int>(ancestors_.size()) - 1));
}

bool folder_list::set_ListIndex(int index) {
    const int depth = static_cast<int>(ancestors_.size());
    const int row = index + depth;
    if (row < 0 || row >= model_->count()) {
        return false;
    }
    view_->setCurrentIndex(model_->index(row));
    list_index_ = index;
    return true;
}

std::string folder_list::List(int index) const {
    const int row = index + static_cast<int>(ancestors_.size());
    if (row < 0 || row >= model_->count()) {
        return {};
    }
    return model_->at(row).raw;
}

void folder_list::open_highlighted() {
    const std::string target = List(list_index_);
    if (!target.empty()) {
        // An entry of the list is a folder, never a drive text.
        open_folder(target, mounted_volumes());
    }
}

int folder_list::start_drag() {
    auto data = std::make_shared<drag_data>();
    int allowed = 1;
    if (on_ole_start_drag) {
        on_ole_start_drag(*data, allowed);
    }
    // The receiver may ask for the entries as long as Qt keeps the drag data.
    QPointer<QListView> alive(view_);
    auto* mime = new lazy_file_list_mime(data, [this, alive](drag_data& asked) {
        if (!alive) {
            return;
        }
        if (on_ole_set_data) {
            on_ole_set_data(asked);
        }
    });
    auto* drag = new QDrag(view_);
    drag->setMimeData(mime);
    const Qt::DropActions actions = (allowed & 1) ? Qt::CopyAction : Qt::IgnoreAction;
    const Qt::DropAction done = drag->exec(actions, Qt::CopyAction);
    return done == Qt::CopyAction ? 1 : 0;
}

} // namespace brimtag
