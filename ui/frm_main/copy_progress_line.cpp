#include "ui/frm_main/copy_progress_line.h"

#include "engine/copy_engine.h"
#include "ui/kit/label.h"
#include "ui/kit/progress_bar.h"

#include <QString>
#include <string>

namespace brimtag {

namespace {

struct progress_line final : copy_observer {
    void bytes_done(const copy_progress& report) override;

    label* caption = nullptr;
    progress_bar* bar = nullptr;
    int runs = 0;
    int file_index = 0;
    int file_count = 0;
    std::chrono::steady_clock::time_point last_update;
    bool updated_once = false;
};

progress_line line;

std::string caption_text(int file_index, int file_count) {
    return "File " + std::to_string(file_index) + " of " + std::to_string(file_count);
}

} // namespace

// A Copy_OneFile outside a run reports 0 of 0, and the line keeps the entry it showed.
void progress_line::bytes_done(const copy_progress& report) {
    if (caption == nullptr || bar == nullptr) {
        return;
    }
    if (report.file_count > 0) {
        file_index = report.file_index;
        file_count = report.file_count;
    }
    const auto now = std::chrono::steady_clock::now();
    if (updated_once && now - last_update < progress_update_interval) {
        return;
    }
    caption->set_Caption(caption_text(file_index, file_count));
    caption->widget()->setToolTip(
        QString::fromUtf8(report.source.data(), static_cast<qsizetype>(report.source.size())));
    bar->set_progress(report.bytes_done, report.bytes_total);
    last_update = now;
    updated_once = true;
}

copy_progress_shown::copy_progress_shown(label& caption, progress_bar& bar) {
    if (line.runs++ > 0) {
        return;
    }
    line.caption = &caption;
    line.bar = &bar;
    line.file_index = 0;
    line.file_count = 0;
    line.updated_once = false;
    caption.set_Caption("");
    bar.set_progress(0, 0);
    caption.set_Visible(true);
    bar.set_Visible(true);
    observing_.emplace(&line);
}

copy_progress_shown::~copy_progress_shown() {
    if (--line.runs > 0) {
        return;
    }
    observing_.reset();
    line.caption->set_Visible(false);
    line.bar->set_Visible(false);
    line.caption = nullptr;
    line.bar = nullptr;
}

} // namespace brimtag
