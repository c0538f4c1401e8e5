// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/message_box.h"

#include "ui/kit/help_viewer.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <deque>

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

// The help document goes to the help viewer (help_viewer.h); the context has no meaning
// for the desktop's viewers, so the document opens at its start (its contents).
void open_with_desktop_viewer(const std::string& help_file, int /*help_context*/) {
    show_help_contents(help_file);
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
        // Plain text: a path holding "<b>" is shown as it is, never as markup.
        setTextFormat(Qt::PlainText);
        setText(text);
        if (!request.title.empty()) {
            setWindowTitle(QString::fromStdString(request.title));
        }
        setIcon(qt_icon(request.icon));
        ok_ = addButton(QMessageBox::Ok);
        if (request.help_button) {
            help_ = addButton(QMessageBox::Help);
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
        shown.text = text().toStdString();
        shown.title = windowTitle().toStdString();
        shown.icon = icon() == QMessageBox::Information ? message_icon::information
                     : icon() == QMessageBox::Warning   ? message_icon::warning
                                                        : message_icon::none;
        shown.buttons.push_back(button_text(ok_));
        if (help_ != nullptr) {
            shown.buttons.push_back(button_text(help_));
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
        const help_opener opener = installed_opener();
        (opener != nullptr ? opener : open_with_desktop_viewer)(request_.help_file,
                                                                request_.help_context);
    }

    message_box_request request_;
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
