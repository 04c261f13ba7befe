/*
 * Changes the process environment for the length of a scope and puts it back at the end, and
 * builds on that a throwaway folder that XDG_DATA_HOME names meanwhile. Scopes that touch the same
 * variable must end in the reverse order of their start, since each one restores the value it
 * found.
 */
#pragma once
// Test helpers: an environment variable set for a scope, and a fresh user data folder
// (XDG_DATA_HOME) that is removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

namespace valkor::test {

class ScopedEnv {
public:
    // A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name); old != nullptr) {
            // Copied, because the pointer from getenv may go stale once the variable is set again.
            // It stays disengaged for an unset variable, which keeps that case apart from an empty
            // value.
            m_previous = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_previous) {
            setenv(m_name.c_str(), m_previous->c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

class ScopedDataHome {
public:
    ScopedDataHome() : m_path(MakeFolder()), m_env("XDG_DATA_HOME", m_path.c_str()) {}
    ~ScopedDataHome() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    static std::filesystem::path MakeFolder() {
        std::random_device random;
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("valkor-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path);
        return path;
    }

    // Must stay declared before m_env, whose initialiser reads this path.
    std::filesystem::path m_path;
    ScopedEnv m_env;
};

} // namespace valkor::test
