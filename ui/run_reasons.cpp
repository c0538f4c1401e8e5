// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/run_reasons.h"

#include "engine/error_lines.h"
#include "engine/failure_reason.h"
#include "ui/count_text.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>
#include <algorithm>

namespace brimtag {
namespace {

// Shows the reason of the line under the pointer as its tooltip.
class line_tooltips : public QObject {
public:
    // whole: each "reason" is its line itself, shown alone.
    line_tooltips(QPlainTextEdit& view, std::vector<std::string> reasons,
                  std::function<void(const std::string&)> reached, bool whole = false)
        : QObject(&view), view_(view), reasons_(std::move(reasons)), reached_(std::move(reached)),
          whole_(whole) {
        setObjectName(name);
        view.viewport()->installEventFilter(this);
        if (reached_) {
            connect(&view, &QPlainTextEdit::cursorPositionChanged, this,
                    [this] { cursor_moved(); });
        }
    }
    static constexpr const char* name = "brimtag_line_tooltips";

    // The reason of the line at that point of the viewport ("" for none).
    QString reason_at(const QPoint& point) const {
        const QTextBlock block = view_.cursorForPosition(point).block();
        const auto line = static_cast<std::size_t>(block.blockNumber());
        if (!block.isValid() || line >= reasons_.size() || reasons_[line].empty()) {
            return {};
        }
        if (whole_) {
            return block.text();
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
    // Only the user's cursor: the view's own text changes move it too.
    void cursor_moved() {
        const int line = view_.textCursor().blockNumber();
        if (!view_.hasFocus() || line == last_line_) {
            return;
        }
        last_line_ = line;
        const auto at = static_cast<std::size_t>(line);
        reached_(at < reasons_.size() ? reasons_[at] : std::string());
    }

    QPlainTextEdit& view_;
    std::vector<std::string> reasons_;
    std::function<void(const std::string&)> reached_;
    bool whole_;
    int last_line_ = -1;
};

} // namespace

void run_reasons::file_not_copied(std::string_view /*source*/, const copy_failure& why,
                                  int error_line) {
    failures_.push_back({error_line, failure_reason(why), why}); // shown as it is
}

namespace {

// Failures of one kind: the same cause and the same answer of the system.
bool same_kind(const copy_failure& a, const copy_failure& b) {
    return a.cause == b.cause && a.error == b.error;
}

// A kind's reason where its files' own reasons name their own files.
std::string reason_of_kind(const copy_failure& why, const std::string& own) {
    switch (why.cause) {
    case copy_cause::names_taken:
        return "every name is taken";
    case copy_cause::name_refused:
        return "the target file system refuses the names";
    case copy_cause::name_not_plain:
        return "the names are no plain file names";
    default:
        return own;
    }
}

} // namespace

std::string run_reasons::summed_up() const {
    struct kind {
        const failure* first;
        int files = 0;
        bool one_reason = true;
    };
    std::vector<kind> kinds;
    for (const failure& f : failures_) {
        if (f.why.cause == copy_cause::cancelled) {
            continue; // the summary says so in its own words
        }
        auto found = std::find_if(kinds.begin(), kinds.end(),
                                  [&](const kind& k) { return same_kind(k.first->why, f.why); });
        if (found == kinds.end()) {
            kinds.push_back({&f, 1, true});
        } else {
            ++found->files;
            found->one_reason = found->one_reason && found->first->reason == f.reason;
        }
    }
    if (kinds.empty()) {
        return {};
    }
    // The most common kind; the first to come among equals.
    const kind& most = *std::max_element(
        kinds.begin(), kinds.end(), [](const kind& a, const kind& b) { return a.files < b.files; });
    const std::string reason = most.one_reason || most.files == 1
                                   ? most.first->reason
                                   : reason_of_kind(most.first->why, most.first->reason);
    if (kinds.size() == 1) {
        return reason;
    }
    const std::size_t others = kinds.size() - 1;
    return reason + " (" + count_text(most.files) + (most.files == 1 ? " file" : " files") +
           ") and " + count_text(static_cast<long long>(others)) +
           (others == 1 ? " other reason" : " other reasons");
}

std::vector<std::string> run_reasons::line_reasons(const text_table& error_list) const {
    // The reason of a line by its index: the file's last line, and an "ERROR can't
    // FileCopy" line right before it.
    const auto reason_at = [&](int index) -> std::string {
        for (auto it = failures_.rbegin(); it != failures_.rend(); ++it) {
            if (it->error_line > 0 && it->error_line == index) {
                return it->reason;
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

void show_lines_whole(QPlainTextEdit& view, std::function<void(const std::string&)> reached) {
    delete view.findChild<QObject*>(line_tooltips::name, Qt::FindDirectChildrenOnly);
    // The text itself is what a screen reader reads: nothing to add.
    view.setAccessibleDescription(QString());
    std::vector<std::string> lines;
    for (const QString& line : view.toPlainText().split('\n')) {
        lines.push_back(line.toStdString());
    }
    new line_tooltips(view, std::move(lines), std::move(reached), true);
}

void show_line_reasons(QPlainTextEdit& view, const std::vector<std::string>& reasons,
                       std::function<void(const std::string&)> reached) {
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
        new line_tooltips(view, reasons, std::move(reached));
    }
}

} // namespace brimtag
