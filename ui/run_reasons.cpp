// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/run_reasons.h"

#include "engine/error_lines.h"
#include "engine/failure_reason.h"
#include "text/display_text.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>

namespace brimtag {
namespace {

// Shows the reason of the line under the pointer as its tooltip.
class line_tooltips : public QObject {
public:
    line_tooltips(QPlainTextEdit& view, std::vector<std::string> reasons)
        : QObject(&view), view_(view), reasons_(std::move(reasons)) {
        setObjectName(name);
        view.viewport()->installEventFilter(this);
    }
    static constexpr const char* name = "brimtag_line_tooltips";

    // The reason of the line at that point of the viewport ("" for none).
    QString reason_at(const QPoint& point) const {
        const QTextBlock block = view_.cursorForPosition(point).block();
        const auto line = static_cast<std::size_t>(block.blockNumber());
        if (!block.isValid() || line >= reasons_.size() || reasons_[line].empty()) {
            return {};
        }
        return QString::fromStdString(block.text().toStdString() + "\n" + reasons_[line]);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) {
            return QObject::eventFilter(watched, event);
        }
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = reason_at(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, view_.viewport());
        }
        return true;
    }

private:
    QPlainTextEdit& view_;
    std::vector<std::string> reasons_;
};

} // namespace

void run_reasons::file_not_copied(std::string_view source, const copy_failure& why) {
    failures_.emplace_back(std::string(source), escaped_for_display(failure_reason(why)));
}

std::vector<std::string> run_reasons::line_reasons(const text_table& error_list) const {
    std::vector<std::string> reasons;
    std::vector<bool> used(failures_.size(), false);
    std::size_t waiting = 0; // "ERROR can't FileCopy" lines that wait for their file's line
    for (int index = error_list.lower(); index <= error_list.upper(); ++index) {
        if (!error_list.has(index) || error_list[index].empty()) {
            continue;
        }
        const std::string& line = error_list[index];
        std::string reason;
        if (line == error_file_copy) {
            ++waiting;
        } else {
            for (std::size_t i = 0; i < failures_.size(); ++i) {
                if (!used[i] && line == cant_copy_line(failures_[i].first)) {
                    used[i] = true;
                    reason = failures_[i].second;
                    break;
                }
            }
        }
        reasons.push_back(reason);
        if (line != error_file_copy) {
            // The FileCopy lines just before this one belong to its file.
            for (std::size_t back = 1; back <= waiting; ++back) {
                reasons[reasons.size() - 1 - back] = reason;
            }
            waiting = 0;
        }
    }
    return reasons;
}

void show_line_reasons(QPlainTextEdit& view, const std::vector<std::string>& reasons) {
    delete view.findChild<QObject*>(line_tooltips::name, Qt::FindDirectChildrenOnly);
    QString description;
    bool any = false;
    const QStringList lines = view.toPlainText().split('\n');
    for (std::size_t i = 0; i < reasons.size() && i < static_cast<std::size_t>(lines.size()); ++i) {
        description += lines[static_cast<int>(i)];
        if (!reasons[i].empty()) {
            description += ": " + QString::fromStdString(reasons[i]);
            any = true;
        }
        description += '\n';
    }
    view.setAccessibleDescription(any ? description.trimmed() : QString());
    if (any) {
        new line_tooltips(view, reasons);
    }
}

} // namespace brimtag
