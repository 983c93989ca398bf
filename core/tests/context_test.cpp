#include "context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

TEST(ContextNormalize, TrimsTrailingAndDoubledSlashesOnly) {
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {"/a//b/", "/a/b"},
      {"//", "/"},
      {"/", "/"},
      {"./x/", "./x"},
      {"~/", "~"},
      {"a//", "a"},
      {"a///b", "a/b"},
      {"", ""},
      {"a/../b/./c", "a/../b/./c"},
      {"////x////y////", "/x/y"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(normalize_path(path), expected) << path;
}

class ContextC : public ::testing::Test {
 protected:
  ContextC() {
    context.cwd = "/home/u/proj";
    context.project_root = "/home/u/proj";
    context.home_dir = "/home/u";
  }
  ClassifyContext context;
};

TEST_F(ContextC, ScopeOfPaths) {
  const std::vector<std::pair<std::string_view, TargetScope>> with_context = {
      {"/", TargetScope::Root},
      {"///", TargetScope::Root},
      {"/etc/hosts", TargetScope::System},
      {"/usr", TargetScope::System},
      {"/proc/1/environ", TargetScope::System},
      {"/bootstrap", TargetScope::System},
      {"/library", TargetScope::System},
      {"/tmp/x", TargetScope::SingleFile},
      {"/home/u/x", TargetScope::SingleFile},
      {"~", TargetScope::Home},
      {"~/", TargetScope::Home},
      {"~/x", TargetScope::SingleFile},
      {"/home/u/", TargetScope::Home},
      {"/home/u", TargetScope::Home},
      {"//home//u//", TargetScope::Home},
      {".", TargetScope::SingleFile},
      {"src/", TargetScope::SingleFile},
      {"", TargetScope::SingleFile},
      {"etc", TargetScope::SingleFile},
  };
  for (const auto& [path, scope] : with_context)
    EXPECT_EQ(resolve_scope(path, &context), scope) << path;
  EXPECT_EQ(resolve_scope("/home/u", nullptr), TargetScope::SingleFile);
  EXPECT_EQ(resolve_scope("~", nullptr), TargetScope::Home);
  context.home_dir = "/home/u/";
  EXPECT_EQ(resolve_scope("/home/u", &context), TargetScope::Home);
}

TEST(ContextAdjustment, FiveWithoutContext) {
  for (std::string_view path : {"/", "", "~/.ssh", "./build"})
    for (Intent intent : {Intent::Read, Intent::Write, Intent::Delete, Intent::Network})
      EXPECT_EQ(context_adjustment(path, intent, nullptr), 5);
}

struct AdjustmentCase {
  std::string_view path;
  Intent intent;
  int expected;
};

TEST_F(ContextC, ProjectBoundaryAndGeneratedFolders) {
  const std::vector<AdjustmentCase> cases = {
      {"./build", Intent::Delete, -25},
      {"./build", Intent::Read, -15},
      {"build/", Intent::Write, -25},
      {"output/x", Intent::Write, -25},  // plain prefix: "out"
      {"tmpfiles", Intent::Read, -15},
      {"node_modules/.cache", Intent::Delete, -25},
      {"/home/u/proj//dist", Intent::Delete, -25},
      {"docs/notes.md", Intent::Write, -10},
      {"docs/build", Intent::Write, -10},  // only the first component counts
      {"/tmp/x", Intent::Delete, 20},
      {"/tmp/x", Intent::Read, 0},
      {"/tmp/x", Intent::Execute, 0},
      {"", Intent::Write, -10},  // joined to the cwd: the project root itself
      {".", Intent::Read, 0},
      {"/home/u/proj", Intent::Delete, -10},
  };
  for (const AdjustmentCase& c : cases)
    EXPECT_EQ(context_adjustment(c.path, c.intent, &context), c.expected)
        << c.path << " " << name(c.intent);
}

TEST_F(ContextC, HomeDirectory) {
  EXPECT_EQ(context_adjustment("/home/u/.bashrc", Intent::Read, &context), 0);
  EXPECT_EQ(context_adjustment("/home/u", Intent::Read, &context), 15);
  EXPECT_EQ(context_adjustment("/home/u/", Intent::Write, &context), 35);
  EXPECT_EQ(context_adjustment("~/.bashrc", Intent::Read, &context), 0);
  EXPECT_EQ(context_adjustment("~/.bashrc", Intent::Write, &context), 20);

  context.cwd = "/tmp";
  EXPECT_EQ(context_adjustment("/home/u/.bashrc", Intent::Read, &context), 15);
  EXPECT_EQ(context_adjustment("/home/u/.bashrc", Intent::Delete, &context), 35);
  // Relative paths now resolve below /tmp, outside the home directory.
  EXPECT_EQ(context_adjustment(".bashrc", Intent::Read, &context), 0);

  // The cwd is compared as written: "//home/u" does not begin with "/home/u".
  context.cwd = "//home/u/proj";
  EXPECT_EQ(context_adjustment("/home/u/proj/x", Intent::Read, &context), 15);

  context.cwd.reset();
  EXPECT_EQ(context_adjustment("/home/u", Intent::Read, &context), 0);  // no cwd, no home points
}

TEST_F(ContextC, ProtectedPaths) {
  context.protected_paths = {"secret"};
  EXPECT_EQ(context_adjustment("./config/secret.yaml", Intent::Read, &context), 25);
  EXPECT_EQ(context_adjustment("./config/public.yaml", Intent::Read, &context), 0);
  context.protected_paths = {"secret", "config", "nothing"};
  EXPECT_EQ(context_adjustment("./config/secret.yaml", Intent::Write, &context), 15);  // once
  // Matched against the absolute form, so the cwd can make a relative path protected.
  context.protected_paths = {"/home/u/proj/src"};
  EXPECT_EQ(context_adjustment("src/main.c", Intent::Read, &context), 25);
  // All three terms at once: outside, reaching into home from /tmp, protected.
  context.cwd = "/tmp";
  context.protected_paths = {".ssh"};
  EXPECT_EQ(context_adjustment("/home/u/.ssh/id_rsa", Intent::Delete, &context), 60);
}

TEST(ContextAdjustment, BaseDirectoryChoice) {
  ClassifyContext project_only;
  project_only.project_root = "/work/app";
  EXPECT_EQ(context_adjustment("lib/x", Intent::Write, &project_only), -10);
  EXPECT_EQ(context_adjustment("./././target/x", Intent::Write, &project_only), -25);
  EXPECT_EQ(context_adjustment("/work/app2/x", Intent::Write, &project_only), -10);
  EXPECT_EQ(context_adjustment("/work/other", Intent::Write, &project_only), 20);
  EXPECT_EQ(context_adjustment("/work/app/", Intent::Delete, &project_only), -10);

  // The cwd is the base when present, even outside the project.
  ClassifyContext elsewhere = project_only;
  elsewhere.cwd = "/tmp/";
  EXPECT_EQ(context_adjustment("lib/x", Intent::Write, &elsewhere), 20);

  // An empty cwd is a base that joins nothing: the path stays relative.
  ClassifyContext empty_cwd = project_only;
  empty_cwd.cwd = "";
  EXPECT_EQ(context_adjustment("lib/x", Intent::Write, &empty_cwd), 20);

  // Without a project root there are no boundary points.
  ClassifyContext cwd_only;
  cwd_only.cwd = "/srv";
  EXPECT_EQ(context_adjustment("build", Intent::Delete, &cwd_only), 0);
  EXPECT_EQ(context_adjustment("/", Intent::Delete, &cwd_only), 0);

  // A root of "/" holds every absolute path; "/build" is a generated folder of it.
  ClassifyContext root_project;
  root_project.project_root = "/";
  EXPECT_EQ(context_adjustment("build", Intent::Read, &root_project), -15);
  EXPECT_EQ(context_adjustment("/etc", Intent::Write, &root_project), -10);
}

}  // namespace
}  // namespace corvane
