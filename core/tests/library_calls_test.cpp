/*
 * Looks up a library function by language and name, has shell_equivalent() turn the call into a
 * shell command, and checks what match_destructive() decides about it. The working directory and
 * the project root are the same, so relative arguments are judged from the root of the project. A
 * second test covers the lookup alone.
 */
#include "rules/library_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/destructive.h"

namespace corvane::guarding {
namespace {

struct Case {
  std::string_view language;
  std::string_view function;
  std::vector<std::string> arguments;
  // Handed to shell_equivalent() unchanged. It tips fs.rmSync on "/usr" from Ask to Deny, while
  // shutil.rmtree and FileUtils.rm_rf reach Deny on "/" with false.
  bool recursive;
  GuardDecision expected;  // None: no destructive row
};

TEST(LibraryCalls, JudgedAsTheirShellEquivalents) {
  ClassifyContext context;
  // Relative rows depend on this pair: "build" lies inside the project and gives None, "../other"
  // leaves it and gives Deny, and "." is the root itself.
  context.cwd = "/work/proj";
  context.project_root = "/work/proj";
  const Case cases[] = {
      {"python", "shutil.rmtree", {"/"}, false, GuardDecision::Deny},
      {"python", "shutil.rmtree", {"/home/dev/.."}, false, GuardDecision::Deny},
      {"python", "shutil.rmtree", {"build"}, false, GuardDecision::None},
      {"python", "os.remove", {"/etc/passwd"}, false, GuardDecision::Ask},
      {"python", "os.remove", {"notes.txt"}, false, GuardDecision::None},
      {"python", "os.truncate", {"/etc/hosts"}, false, GuardDecision::Deny},
      {"javascript", "fs.rmSync", {"/usr"}, true, GuardDecision::Deny},
      {"javascript", "fs.rmSync", {"/usr"}, false, GuardDecision::Ask},  // one file
      {"javascript", "fs.rmdirSync", {"."}, true, GuardDecision::Deny},
      {"ruby", "FileUtils.rm_rf", {"/"}, false, GuardDecision::Deny},
      {"ruby", "FileUtils.rm_rf", {"tmp/cache"}, false, GuardDecision::None},
      {"perl", "rmtree", {"../other"}, false, GuardDecision::Deny},
      {"php", "unlink", {"/root/.bash_history"}, false, GuardDecision::Deny},
      // An argument that looks like an option stays an operand.
      {"python", "shutil.rmtree", {"--no-preserve-root"}, false, GuardDecision::None},
  };
  for (const Case& c : cases) {
    const LibraryCall* call = find_library_call(c.language, c.function);
    // Must be an ASSERT: call is dereferenced next, so a missing entry ends the test here.
    ASSERT_NE(call, nullptr) << c.function;
    const auto match =
        match_destructive(shell_equivalent(*call, c.arguments, c.recursive), &context);
    const GuardDecision got = match ? match->decision : GuardDecision::None;
    EXPECT_EQ(name(got), name(c.expected)) << c.function << " " << c.arguments[0];
  }
}

// Language and function form the key together: shutil.rmtree is known for Python but not for Ruby,
// while unlink has to be found under both Perl and PHP.
TEST(LibraryCalls, UnknownFunctionsAndLanguagesAreNotFound) {
  EXPECT_EQ(find_library_call("python", "os.listdir"), nullptr);
  EXPECT_EQ(find_library_call("ruby", "shutil.rmtree"), nullptr);
  EXPECT_NE(find_library_call("perl", "unlink"), nullptr);
  EXPECT_NE(find_library_call("php", "unlink"), nullptr);
}

}  // namespace
}  // namespace corvane::guarding
