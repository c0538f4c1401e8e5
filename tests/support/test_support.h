// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared pieces of the tests: real temporary folders, files, and an isolated
// environment for each test (its own HOME and XDG folders, a pinned locale).

#include <filesystem>
#include <string>

namespace brimtag::testing {

// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes.
class temp_folder {
public:
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // A path inside the folder.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Writes (replacing) a file with that content; creates missing parent folders.
void write_file(const std::string& path, const std::string& content);

// The file's whole content (empty when it cannot be read).
std::string read_file(const std::string& path);

// True when the file or anything else exists there, symlinks not followed.
bool entry_exists(const std::string& path);

// The permission bits of the file or folder (symlinks followed); 0 when nothing is there.
unsigned permission_bits(const std::string& path);

// The names in a folder, sorted.
std::string folder_listing(const std::string& folder);

// True when the tests run as root: permission faults cannot be provoked then.
bool running_as_root();

// The user that tests needing a permission to bite run as when the tests run as root.
inline constexpr unsigned unprivileged_id = 65534;

// For a test whose fault needs a permission that root is never denied. Called as root, it
// runs the current test once more in a child process of this test program as uid and gid
// 65534 with no supplementary groups (the child makes its own temporary folders, under
// /tmp when the usual one is closed to that user), relays the child's output and makes
// its outcome this test's outcome; the caller then returns. A machine that refuses the
// switch skips the test and says so.
//   if (testing::running_as_root()) {
//       testing::run_as_unprivileged_user();
//       return;
//   }
void run_as_unprivileged_user();

// The folder where ./test.sh generates the locales that the locale tests use when the
// system has none of them (one folder per locale, for LOCPATH).
inline const char* generated_locales_folder() {
    return BRIMTAG_TEST_LOCALES;
}

// Points HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR and XDG_STATE_HOME (where
// the run journals go) into the folder, and BRIMTAG_LOCK_FOLDER at its runtime folder (the
// lock against a second instance otherwise lives where the user's identity puts it, the
// same for every test), and pins LC_ALL=C.UTF-8, for this process and the processes it
// starts.
void isolate_environment(const temp_folder& home);

// The brimtag executable of this build; in the child that run_as_unprivileged_user starts,
// a copy of it in a folder that the unprivileged user may reach.
const char* brimtag_executable();

} // namespace brimtag::testing
