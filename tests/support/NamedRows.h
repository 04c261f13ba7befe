#pragma once
// Table rows that carry a `name` (or `m_Name`) print as that name in test output, instead of their raw bytes.
// A test file brings it into the namespace of its rows with `using valkor::test::PrintTo;`.

#include <ostream>

namespace valkor::test {

template <typename Row>
requires requires(const Row& row, std::ostream& out) {
    out << row.name;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// The same for rows whose name is a member `m_Name`.
template <typename Row>
requires requires(const Row& row, std::ostream& out) {
    out << row.m_Name;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.m_Name;
}

} // namespace valkor::test
