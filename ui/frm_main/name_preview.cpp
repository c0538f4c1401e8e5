// SPDX-License-Identifier: GPL-3.0-or-later
// The name preview: for the first selected source file (in list order), the name a copy
// would receive if the copy command were given now. It composes and searches as the copy
// does, with the front and rear texts taken from their boxes as a run takes them, and
// creates nothing. It follows the selection, the naming options, the stamp and where it
// comes from, and the target folder; each change asks for one refresh on the next turn of the event
// loop, after the handlers of the change have brought the program state in step.

#include "ui/frm_main/frm_main.h"

#include "engine/compose_name.h"
#include "engine/copy_engine.h"
#include "engine/run_preview.h"
#include "platform/path_separator.h"
#include "state/mod_brimtag.h"
#include "text/display_text.h"
#include "ui/frm_main/run_texts.h"
#include "ui/handler_guard.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTimer>
#include <optional>

namespace brimtag {

namespace {

// Shown when the first selected file would not be copied (no free name, or a name the
// file system refuses).
constexpr const char* not_copied_text = "(not copied)";

std::optional<int> first_selected_row(const file_list& list) {
    const auto* view = qobject_cast<const QListView*>(list.widget());
    if (view == nullptr || view->selectionModel() == nullptr) {
        return std::nullopt;
    }
    std::optional<int> first;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        if (!first || index.row() < *first) {
            first = index.row();
        }
    }
    return first;
}

// The name with the run's front and rear texts, the state left as it was: nothing can
// run in between, since the preview does not yield.
previewed_file preview_with_texts(const std::string& source, const std::string& front,
                                  const std::string& rear) {
    const run_texts_in_place texts(front, rear);
    return preview_file(source);
}

template <class Sender, class Signal>
void on_signal(QObject* context, Sender* sender, Signal signal, const std::function<void()>& act) {
    if (sender != nullptr) {
        QObject::connect(sender, signal, context, [act] { act(); });
    }
}

void on_model_change(QObject* context, QAbstractItemModel* model,
                     const std::function<void()>& act) {
    if (model == nullptr) {
        return;
    }
    on_signal(context, model, &QAbstractItemModel::modelReset, act);
    on_signal(context, model, &QAbstractItemModel::rowsInserted, act);
    on_signal(context, model, &QAbstractItemModel::rowsRemoved, act);
    on_signal(context, model, &QAbstractItemModel::dataChanged, act);
}

// The name as it is shown: the source's base name gives up its middle when the name is too
// wide, the counter or stamp, the texts around it and the extension stay whole.
parted_text shown_name(const std::string& source, const std::string& name) {
    const std::size_t slash = source.rfind(path_separator);
    const std::string base =
        split_name_parts_quietly(slash == std::string::npos ? source : source.substr(slash + 1))
            .base;
    if (base.empty() || name.compare(0, base.size(), base) != 0) {
        return {{escaped_for_display(name), text_part::gives_way::in_middle}};
    }
    return {{escaped_for_display(base), text_part::gives_way::in_middle},
            {escaped_for_display(name.substr(base.size())), text_part::gives_way::never}};
}

} // namespace

void frm_Main::refresh_name_preview() {
    run_guarded([this] {
        parted_text shown;
        if (const std::optional<int> row = first_selected_row(*file_From)) {
            std::string source = file_From->Path();
            if (source.empty() || source.back() != path_separator) {
                source += path_separator;
            }
            source += file_From->List(*row);
            const previewed_file file =
                preview_with_texts(source, cmb_Front->Text(), cmb_Rear->Text());
            if (file.name) {
                shown = shown_name(source, *file.name);
            } else {
                shown.push_back({not_copied_text, text_part::gives_way::never});
            }
            if (file.capture_date_missing) {
                shown.push_back({std::string(" (") + capture_date_missing_text + ")",
                                 text_part::gives_way::at_end});
            }
        }
        return txt_NamePreview->set_Text(shown);
    });
}

void frm_Main::schedule_name_preview() {
    if (name_preview_due_) {
        return;
    }
    name_preview_due_ = true;
    QTimer::singleShot(0, form_->widget(), [this] {
        name_preview_due_ = false;
        refresh_name_preview();
        refresh_target_line();
    });
}

void frm_Main::connect_name_preview() {
    QObject* context = form_->widget();
    const std::function<void()> due = [this] { schedule_name_preview(); };
    for (const file_list* list : {file_From.get(), file_To.get()}) {
        const auto* view = qobject_cast<const QListView*>(list->widget());
        if (view == nullptr) {
            continue;
        }
        on_model_change(context, view->model(), due);
        on_signal(context, view->selectionModel(), &QItemSelectionModel::selectionChanged, due);
    }
    for (const combo_box* box : {cmb_Figure.get(), cmb_Front.get(), cmb_Rear.get()}) {
        on_signal(context, qobject_cast<QComboBox*>(box->widget()), &QComboBox::editTextChanged,
                  due);
    }
    for (const check_box* box : {chk_Use_Front.get(), chk_Use_Rear.get()}) {
        on_signal(context, qobject_cast<QCheckBox*>(box->widget()), &QCheckBox::stateChanged, due);
    }
    for (int index = 0; index < 4; ++index) {
        on_signal(context, qobject_cast<QRadioButton*>(opt_AddStrings(index).widget()),
                  &QRadioButton::toggled, due);
    }
    for (int index = 0; index < 3; ++index) {
        on_signal(context, qobject_cast<QRadioButton*>(opt_StampSource(index).widget()),
                  &QRadioButton::toggled, due);
    }
    on_signal(context, qobject_cast<QLineEdit*>(txt_DateTimeStrings->widget()),
              &QLineEdit::textChanged, due);
}

} // namespace brimtag
