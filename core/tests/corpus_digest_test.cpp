// Byte-identical results over the corpus of real command lines.
//
// Every corpus line is classified and the JSON texts of all results are folded
// into one FNV-1a 64 digest, once without context and once with a fixed zsh
// context. The digests recorded in corpus_digest.txt were produced before any
// speed work, so an optimisation that changes a single byte of any result fails
// here. A change of behaviour that is intended must regenerate that file in the
// same commit:
//   CORVANE_WRITE_CORPUS_DIGEST=1 ./build/dev/corvane_tests --gtest_filter='CorpusDigest*'
// When a corpus file is added, first check that the files already there still give the
// recorded digests, then record the new ones (agents.jsonl was added that way).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "corpus.h"
#include "corvane/corvane.h"

namespace corvane {
namespace {

class Fnv1a64 {
 public:
  void add(std::string_view bytes) {
    for (const char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001b3ULL;
    }
  }
  std::string hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

std::vector<std::string> corpus_lines() {
  std::vector<std::string> lines;
  for (const auto& file : test::corpus_files(CORVANE_CORPUS_DIR)) {
    test::for_each_corpus_line(file,
                               [&lines](const std::optional<std::string>& command, std::size_t) {
                                 if (command) lines.push_back(*command);
                               });
  }
  return lines;
}

ClassifyContext fixed_context() {
  ClassifyContext context;
  context.cwd = "/home/dev/project/src";
  context.project_root = "/home/dev/project";
  context.home_dir = "/home/dev";
  context.protected_paths = {"/etc", "/home/dev/project/.git"};
  context.shell = ShellKind::Zsh;
  return context;
}

// One digest over all results; rule discovery is left out (classify_inner with
// no rule set) so that a rule file on the machine cannot change the figure.
std::string digest(const std::vector<std::string>& lines, const ClassifyContext* context) {
  Fnv1a64 hash;
  std::string json;
  for (const std::string& line : lines) {
    json.clear();
    write_json(classify_inner(line, context, nullptr), json);
    json.push_back('\n');
    hash.add(json);
  }
  return hash.hex();
}

const std::filesystem::path kDigestFile =
    std::filesystem::path(CORVANE_TESTS_DIR) / "corpus_digest.txt";

// "name hex" per line.
std::map<std::string, std::string> recorded_digests() {
  std::map<std::string, std::string> digests;
  std::ifstream in(kDigestFile);
  std::string name, hex;
  while (in >> name >> hex) digests[name] = hex;
  return digests;
}

TEST(CorpusDigest, ResultsAreByteIdenticalToTheRecordedOnes) {
  const std::vector<std::string> lines = corpus_lines();
  if (lines.empty()) GTEST_SKIP() << "corpus not present at " << CORVANE_CORPUS_DIR;

  const ClassifyContext context = fixed_context();
  const std::map<std::string, std::string> measured = {
      {"no_context", digest(lines, nullptr)},
      {"zsh_context", digest(lines, &context)},
  };
  if (std::getenv("CORVANE_WRITE_CORPUS_DIGEST") != nullptr) {
    std::ofstream out(kDigestFile);
    for (const auto& [name, hex] : measured) out << name << ' ' << hex << '\n';
    GTEST_SKIP() << "wrote " << kDigestFile << " for " << lines.size() << " lines";
  }
  const std::map<std::string, std::string> recorded = recorded_digests();
  ASSERT_FALSE(recorded.empty()) << "no digests in " << kDigestFile;
  EXPECT_EQ(measured, recorded) << "over " << lines.size() << " corpus lines";
}

}  // namespace
}  // namespace corvane
