// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/fitted_text.h"

#include <QFontMetrics>
#include <algorithm>

namespace brimtag {
namespace {

using gives_way = text_part::gives_way;

// A path shrunk this far still shows a little of its start and of its last name.
constexpr int least_path_characters = 12;

struct shown_part {
    QString whole;
    QString shown;
    gives_way way;
};

std::vector<shown_part> parts_of(const parted_text& text) {
    std::vector<shown_part> parts;
    parts.reserve(text.size());
    for (const text_part& part : text) {
        const QString whole =
            QString::fromUtf8(part.text.data(), static_cast<qsizetype>(part.text.size()));
        parts.push_back({whole, whole, part.way});
    }
    return parts;
}

int width_of(const std::vector<shown_part>& parts, const QFontMetrics& metrics) {
    int width = 0;
    for (const shown_part& part : parts) {
        width += metrics.horizontalAdvance(part.shown);
    }
    return width;
}

QString joined(const std::vector<shown_part>& parts) {
    QString text;
    for (const shown_part& part : parts) {
        text += part.shown;
    }
    return text;
}

// Every path at most cap pixels wide, none below its floor.
void cap_paths(std::vector<shown_part>& parts, const QFontMetrics& metrics, int cap, int floor) {
    for (shown_part& part : parts) {
        if (part.way == gives_way::in_middle) {
            const int room = std::max(cap, std::min(floor, metrics.horizontalAdvance(part.whole)));
            part.shown = metrics.elidedText(part.whole, Qt::ElideMiddle, room);
        }
    }
}

// The widest cap of the paths (down to floor) with which the text fits room; the paths
// are left capped by it.
bool fit_paths(std::vector<shown_part>& parts, const QFontMetrics& metrics, int room, int floor) {
    int widest = 0;
    for (const shown_part& part : parts) {
        if (part.way == gives_way::in_middle) {
            widest = std::max(widest, metrics.horizontalAdvance(part.whole));
        }
    }
    int low = floor;
    int high = widest;
    cap_paths(parts, metrics, low, floor);
    if (width_of(parts, metrics) > room) {
        return false;
    }
    // The widest cap that fits: low always fits, high + 1 never does.
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        cap_paths(parts, metrics, middle, floor);
        if (width_of(parts, metrics) <= room) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    cap_paths(parts, metrics, low, floor);
    return true;
}

// The remarks cut from the last one back until the text fits. A remark starts with a part
// that gives way at its end and takes in the paths that follow it: it is cut as one text,
// its path with it. The last remark cut to nothing leaves "…", so the line shows that
// there is more (the tooltip has it).
bool cut_remarks(std::vector<shown_part>& parts, const QFontMetrics& metrics, int room) {
    bool marked = false;
    std::size_t end = parts.size();
    while (end > 0) {
        std::size_t start = end;
        while (start > 0 && parts[start - 1].way == gives_way::in_middle) {
            --start;
        }
        if (start == 0 || parts[start - 1].way != gives_way::at_end) {
            end = start == end ? end - 1 : start;
            continue;
        }
        --start;
        const int over = width_of(parts, metrics) - room;
        if (over <= 0) {
            return true;
        }
        QString remark;
        for (std::size_t index = start; index < end; ++index) {
            remark += parts[index].shown;
            parts[index].shown.clear();
        }
        const int own = metrics.horizontalAdvance(remark);
        QString cut = metrics.elidedText(remark, Qt::ElideRight, std::max(0, own - over));
        if (cut.isEmpty() || cut == QStringLiteral("…")) {
            cut = marked ? QString() : QStringLiteral(" …");
        }
        marked = true;
        parts[start].shown = cut;
        end = start;
    }
    return width_of(parts, metrics) <= room;
}

int path_floor(const QFontMetrics& metrics) {
    return metrics.averageCharWidth() * least_path_characters;
}

} // namespace

std::string whole_text(const parted_text& text) {
    std::string whole;
    for (const text_part& part : text) {
        whole += part.text;
    }
    return whole;
}

parted_text text_with_paths(const std::string& text, const std::vector<std::string>& paths,
                            gives_way rest) {
    parted_text parts;
    std::size_t at = 0;
    while (at < text.size()) {
        // The path that occurs first from here; of two at one place, the longer.
        std::size_t found = std::string::npos;
        std::size_t length = 0;
        for (const std::string& path : paths) {
            const std::size_t place = path.empty() ? std::string::npos : text.find(path, at);
            if (place < found ||
                (place == found && place != std::string::npos && path.size() > length)) {
                found = place;
                length = path.size();
            }
        }
        if (found == std::string::npos) {
            break;
        }
        if (found > at) {
            parts.push_back({text.substr(at, found - at), rest});
        }
        parts.push_back({text.substr(found, length), gives_way::in_middle});
        at = found + length;
    }
    if (at < text.size() || parts.empty()) {
        parts.push_back({text.substr(at), rest});
    }
    return parts;
}

QString fitted_text(const parted_text& text, const QFontMetrics& metrics, int room) {
    std::vector<shown_part> parts = parts_of(text);
    if (width_of(parts, metrics) <= room) {
        return joined(parts);
    }
    const int floor = path_floor(metrics);
    if (fit_paths(parts, metrics, room, floor) || cut_remarks(parts, metrics, room)) {
        return joined(parts);
    }
    // The last resort: the paths shrink on, down to "…"; what never gives way stays whole.
    const int ellipsis = metrics.horizontalAdvance(QStringLiteral("…"));
    if (!fit_paths(parts, metrics, room, ellipsis)) {
        cap_paths(parts, metrics, ellipsis, ellipsis);
    }
    return joined(parts);
}

int least_width(const parted_text& text, const QFontMetrics& metrics) {
    std::vector<shown_part> parts = parts_of(text);
    cap_paths(parts, metrics, 0, path_floor(metrics));
    int width = 0;
    bool in_remark = false; // a path after a remark goes with it
    for (const shown_part& part : parts) {
        if (part.way != gives_way::in_middle) {
            in_remark = part.way == gives_way::at_end;
        }
        if (!in_remark) {
            width += metrics.horizontalAdvance(part.shown);
        }
    }
    return width;
}

} // namespace brimtag
