// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Observers of the copies made while they live, for tests: each installs its own copy
// scope (engine/copy_scope.h) and calls the function it was given at its event.

#include "engine/copy_scope.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimtag::testing {

// Called with the folder and the name just before a copy takes that name, so a test can
// create the name itself in between and see the copy step aside.
class name_watch final : public copy_observer {
public:
    using call = std::function<void(const std::string& folder, const std::string& name)>;
    explicit name_watch(call before_name) : before_name_(std::move(before_name)) {}
    void taking_name(const std::string& folder, const std::string& name) override {
        before_name_(folder, name);
    }

private:
    call before_name_;
    copy_scope scope_{this};
};

// Called with every progress report.
class progress_watch final : public copy_observer {
public:
    using call = std::function<void(const copy_progress&)>;
    explicit progress_watch(call on_progress) : on_progress_(std::move(on_progress)) {}
    void bytes_done(const copy_progress& progress) override { on_progress_(progress); }

private:
    call on_progress_;
    copy_scope scope_{this};
};

// Keeps what the copies said: the names taken and why files were not copied.
class outcome_watch final : public copy_observer {
public:
    struct not_copied {
        std::string source;
        copy_failure why;
        int error_line = 0;
    };
    void name_taken(std::string_view, const std::string&, const std::string& name) override {
        taken.push_back(name);
    }
    void file_not_copied(std::string_view source, const copy_failure& why,
                         int error_line) override {
        failures.push_back({std::string(source), why, error_line});
    }

    std::vector<std::string> taken;
    std::vector<not_copied> failures;

private:
    copy_scope scope_{this};
};

} // namespace brimtag::testing
