// Library functions that delete or truncate, and the shell commands they amount to.
#include "rules/library_calls.h"

#include <algorithm>

namespace corvane::guarding {
namespace {

// Language and function together form the key, since "unlink" occurs for both perl and php. Each
// spelling of a call needs its own row, as with "rmtree" and "File::Path::rmtree".
constexpr LibraryCall kCalls[] = {
    {"python", "shutil.rmtree", "rm -r", ""},
    {"python", "os.remove", "rm", ""},
    {"python", "os.unlink", "rm", ""},
    {"python", "os.rmdir", "rmdir", ""},
    {"python", "os.removedirs", "rmdir", ""},
    {"python", "os.truncate", "truncate -s 0", ""},
    {"javascript", "fs.rmSync", "rm", "rm -r"},
    {"javascript", "fs.rm", "rm", "rm -r"},
    {"javascript", "fs.promises.rm", "rm", "rm -r"},
    {"javascript", "fs.rmdirSync", "rmdir", "rm -r"},
    {"javascript", "fs.rmdir", "rmdir", "rm -r"},
    {"javascript", "fs.unlinkSync", "rm", ""},
    {"javascript", "fs.unlink", "rm", ""},
    {"javascript", "fs.truncateSync", "truncate -s 0", ""},
    {"ruby", "FileUtils.rm_rf", "rm -rf", ""},
    {"ruby", "FileUtils.rm_r", "rm -r", ""},
    {"ruby", "FileUtils.remove_dir", "rm -r", ""},
    {"ruby", "FileUtils.remove_entry", "rm -r", ""},
    {"ruby", "FileUtils.rm", "rm", ""},
    {"ruby", "FileUtils.rm_f", "rm -f", ""},
    {"ruby", "File.delete", "rm", ""},
    {"ruby", "File.unlink", "rm", ""},
    {"perl", "File::Path::rmtree", "rm -r", ""},
    {"perl", "File::Path::remove_tree", "rm -r", ""},
    {"perl", "rmtree", "rm -r", ""},
    {"perl", "remove_tree", "rm -r", ""},
    {"perl", "unlink", "rm", ""},
    {"php", "unlink", "rm", ""},
    {"php", "rmdir", "rmdir", ""},
};

// Raw and value get the same text, each as its own copy, so the finished command does not depend
// on the lifetime of the arguments.
Word literal(std::string_view text) {
  Word word;
  word.raw = std::string(text);
  word.value = std::string(text);
  return word;
}

}  // namespace

std::span<const LibraryCall> library_calls() {
  return kCalls;
}

// Both parts must match exactly, including case. The end pointer is turned into null so that
// callers have one simple test for an unlisted function.
const LibraryCall* find_library_call(std::string_view language, std::string_view function) {
  const auto* found = std::find_if(std::begin(kCalls), std::end(kCalls), [&](const LibraryCall& c) {
    return c.language == language && c.function == function;
  });
  return found == std::end(kCalls) ? nullptr : found;
}

// A recursive fs.rmSync of /tmp/x becomes the words rm, -r, --, /tmp/x; without recursion the -r
// is absent.
SimpleCommand shell_equivalent(const LibraryCall& call, std::span<const std::string> arguments,
                               bool recursive) {
  SimpleCommand command;
  // A row with no recursive form keeps its ordinary command even when recursion is requested.
  std::string_view shell = recursive && !call.recursive.empty() ? call.recursive : call.shell;
  while (!shell.empty()) {
    const std::size_t space = shell.find(' ');
    command.words.push_back(literal(shell.substr(0, space)));
    // On the last word there is no space, so the whole rest is removed. Adding 1 to npos would
    // wrap to 0, remove nothing and loop forever.
    shell.remove_prefix(space == std::string_view::npos ? shell.size() : space + 1);
  }
  // Ends the options, so an argument such as "-rf" is kept as an operand.
  command.words.push_back(literal("--"));
  for (const std::string& argument : arguments) command.words.push_back(literal(argument));
  return command;
}

}  // namespace corvane::guarding
