// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/run_reasons.h"

#include "engine/error_lines.h"
#include "engine/failure_reason.h"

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

void run_reasons::file_not_copied(std::string_view /*source*/, const copy_failure& why,
                                  int error_line) {
    if (error_line > 0) {
        failures_.emplace_back(error_line, failure_reason(why)); // shown as it is
    }
}

std::vector<std::string> run_reasons::line_reasons(const text_table& error_list) const {
    // The reason of a line by its index: the file's last line, and an "ERROR can't
    // FileCopy" line right before it.
    const auto reason_at = [&](int index) -> std::string {
        for (auto it = failures_.rbegin(); it != failures_.rend(); ++it) {
            if (it->first == index) {
                return it->second;
            }
        }
        return {};
    };
    std::vector<std::string> reasons;
    for (int index = error_list.lower(); index <= error_list.upper(); ++index) {
        if (!error_list.has(index) || error_list[index].empty()) {
            continue;
        }
        std::string reason = reason_at(index);
        if (reason.empty() && error_list[index] == error_file_copy) {
            reason = reason_at(index + 1);
        }
        reasons.push_back(std::move(reason));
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
