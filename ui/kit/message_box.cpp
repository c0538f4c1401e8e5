// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/message_box.h"

#include "ui/kit/help_viewer.h"
#include "ui/kit/whole_paths.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <deque>
#include <exception>

namespace brimtag {

const char* const no_help_text =
    "ﾍﾙﾌﾟの目次を表示できません。 このﾌﾟﾛｼﾞｪｸﾄに関連付けられたﾍﾙﾌﾟが存在しません。";

namespace {

struct advance_answers {
    bool active = false;
    std::deque<message_button> queue;
    std::vector<shown_message_box> record;
};

advance_answers& answers() {
    static advance_answers state;
    return state;
}

help_opener& installed_opener() {
    static help_opener opener = nullptr;
    return opener;
}

// The description of a failure of the help viewer, in a box of its own.
void show_help_failure(const std::string& description, const std::string& document,
                       QWidget* parent) {
    message_box_request request;
    request.text = description;
    request.paths = {document};
    request.icon = message_icon::none;
    show_message_box(request, parent);
}

QMessageBox::Icon qt_icon(message_icon icon) {
    switch (icon) {
    case message_icon::information:
        return QMessageBox::Information;
    case message_icon::warning:
        return QMessageBox::Warning;
    case message_icon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

std::string button_text(const QAbstractButton* button) {
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    return text.toStdString();
}

// A QMessageBox closes on every button; this one stays open when Help is pressed.
class box_with_help : public QMessageBox {
public:
    box_with_help(const message_box_request& request, QWidget* parent)
        : QMessageBox(parent), request_(request) {
        QString text = QString::fromStdString(request.text);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (request.paths.empty()) {
            // Plain text: a path holding "<b>" is shown as it is, never as markup.
            setTextFormat(Qt::PlainText);
            setText(text);
        } else {
            std::vector<QString> paths;
            for (const std::string& path : request.paths) {
                paths.push_back(QString::fromStdString(path));
            }
            set_text_keeping_paths_whole(*this, text, paths);
        }
        plain_text_ = text;
        if (!request.title.empty()) {
            setWindowTitle(QString::fromStdString(request.title));
        }
        setIcon(qt_icon(request.icon));
        ok_ = addButton(QMessageBox::Ok);
        ok_->setText(QStringLiteral("&OK"));
        if (request.help_button) {
            help_ = addButton(QMessageBox::Help);
            help_->setText(QStringLiteral("&Help"));
            // The box's own handling of a click would close it; Help opens the help and
            // leaves the box where it is.
            QObject::disconnect(help_, &QAbstractButton::clicked, nullptr, nullptr);
            QObject::connect(help_, &QAbstractButton::clicked, this, [this] { open_help(); });
        }
        setDefaultButton(ok_);
        setEscapeButton(ok_);
    }

    QAbstractButton* ok_button() const { return ok_; }
    QAbstractButton* help_button() const { return help_; }

    shown_message_box description() const {
        shown_message_box shown;
        shown.requested_text = request_.text;
        shown.text = plain_text_.toStdString();
        shown.title = windowTitle().toStdString();
        shown.icon = icon() == QMessageBox::Information ? message_icon::information
                     : icon() == QMessageBox::Warning   ? message_icon::warning
                                                        : message_icon::none;
        for (const QAbstractButton* button : buttons()) {
            shown.buttons.push_back(button_text(button));
            shown.button_captions.push_back(button->text().toStdString());
        }
        return shown;
    }

private:
    void open_help() {
        if (request_.help_file.empty()) {
            message_box_request no_help;
            no_help.text = no_help_text;
            no_help.title = request_.title;
            no_help.icon = message_icon::information;
            show_message_box(no_help, this);
            return;
        }
        if (const help_opener opener = installed_opener(); opener != nullptr) {
            opener(request_.help_file, request_.help_context);
            return;
        }
        // The context has no meaning for the desktop's viewers: the document opens at its
        // start (its contents).
        open_help_telling_failure(request_.help_file, this);
    }

    message_box_request request_;
    QString plain_text_;
    QPushButton* ok_ = nullptr;
    QPushButton* help_ = nullptr;
};

// Presses the next queued button of an open box; Help leaves it open, so the one after
// that follows on the next turn of the event loop.
void press_next_answer(box_with_help* box, std::size_t record_index) {
    advance_answers& state = answers();
    message_button button = message_button::ok;
    if (!state.queue.empty()) {
        button = state.queue.front();
        state.queue.pop_front();
    }
    QAbstractButton* target = box->ok_button();
    if (button == message_button::help && box->help_button() != nullptr) {
        target = box->help_button();
    } else {
        button = message_button::ok;
    }
    target->click();
    const bool still_open = box->isVisible();
    state.record[record_index].presses.push_back({button, still_open});
    if (still_open) {
        QTimer::singleShot(0, box, [box, record_index] { press_next_answer(box, record_index); });
    }
}

} // namespace

void show_message_box(const message_box_request& request, QWidget* parent) {
    box_with_help box(request, parent);
    advance_answers& state = answers();
    if (state.active) {
        const std::size_t record_index = state.record.size();
        state.record.push_back(box.description());
        QTimer::singleShot(0, &box,
                           [&box, record_index] { press_next_answer(&box, record_index); });
    }
    box.exec();
}

void open_help_telling_failure(const std::string& help_file, QWidget* parent) {
    std::string failure;
    try {
        // Said with the document's path: the one a user can open by other means; at once
        // when the desktop has no opener at all, or when the opener answers that it found
        // no program (the box or window may be gone by then).
        const std::string document = help_document_path(help_file);
        const std::string no_program = "No program was found to show the help document " + document;
        const QPointer<QWidget> over = parent;
        const QPointer<QWidget> below = parent != nullptr ? parent->parentWidget() : nullptr;
        const bool had_parent = parent != nullptr;
        const auto no_viewer = [no_program, document, over, below, had_parent] {
            try {
                QWidget* shown_over = !over.isNull() ? over.data() : below.data();
                if (shown_over != nullptr || !had_parent) {
                    show_help_failure(no_program, document, shown_over);
                }
            } catch (const std::exception&) {
                // The box could not be shown; nothing else is left to do.
            }
        };
        if (!show_help_contents(help_file, no_viewer)) {
            show_help_failure(no_program, document, parent);
        }
    } catch (const std::exception& error) {
        message_box_request request;
        request.text = error.what();
        show_message_box(request, parent);
    }
}

void set_help_opener(help_opener opener) {
    installed_opener() = opener;
}

void answer_message_boxes_in_advance(std::vector<message_button> presses) {
    advance_answers& state = answers();
    state.active = true;
    state.queue.assign(presses.begin(), presses.end());
}

void stop_answering_message_boxes() {
    advance_answers& state = answers();
    state.active = false;
    state.queue.clear();
}

std::vector<shown_message_box> take_shown_message_boxes() {
    std::vector<shown_message_box> record;
    record.swap(answers().record);
    return record;
}

} // namespace brimtag
