// File helpers shared by the walk and the reading of planned files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::scanning {

std::string joined(std::string_view root, std::string_view relative);
// The path with every symlink resolved, or nullopt when it does not exist.
std::optional<std::string> real_path(const std::string& path);
// Whether `path` is `root` or lies below it (both resolved).
bool inside(std::string_view root, std::string_view path);
// At most `limit` bytes of a regular file; never follows a final symlink nor blocks on a
// FIFO.
std::optional<std::string> read_small_file(const std::string& path, std::size_t limit);

}  // namespace corvane::scanning
