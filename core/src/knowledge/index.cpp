// The families in one list, and a name index over their programs built once.
#include "knowledge/index.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "knowledge/families.h"

namespace corvane::knowledge {
namespace {

// Gathers the program tables of the families into one array and answers lookups by name from a
// sorted vector of pointers into those tables. find_programs searches for the exact name first;
// only when that finds nothing does it strip a trailing version and search once more. The index
// and the family list are function-local statics, built on first use, so the spans handed out stay
// valid until the program exits.
constexpr std::array<const Family*, 22> kFamilies{
    &kFilesFamily,          &kTextFamily,       &kSystemInfoFamily, &kGitFamily,
    &kDisksFamily,          &kContainersFamily, &kClustersFamily,   &kCloudFamily,
    &kInfrastructureFamily, &kDatabasesFamily,  &kMessagingFamily,  &kSecretsFamily,
    &kBackupsFamily,        &kForgesFamily,     &kHostingFamily,    &kPackagesFamily,
    &kSystemsFamily,        &kNetworkFamily,    &kToolchainsFamily, &kShellFamily,
    &kArchivesFamily,       &kVcsFamily};

// Programs sorted by name, with each name's run of programs in family order.
class ProgramIndex {
 public:
  ProgramIndex() {
    for (const Family* family : kFamilies) {
      for (const Program& program : family->programs) programs_.push_back(&program);
    }
    // Equal names keep the order in which they were pushed; a plain sort could swap programs that
    // share a name, such as terraform's two entries.
    std::stable_sort(programs_.begin(), programs_.end(),
                     [](const Program* a, const Program* b) { return a->name < b->name; });
  }

  std::span<const Program* const> find(std::string_view name) const {
    const auto first = std::lower_bound(programs_.begin(), programs_.end(), name, ByName{});
    auto last = first;
    while (last != programs_.end() && (*last)->name == name) ++last;
    return {first, last};
  }

 private:
  struct ByName {
    bool operator()(const Program* p, std::string_view n) const { return p->name < n; }
  };
  std::vector<const Program*> programs_;
};

const ProgramIndex& index() {
  static const ProgramIndex built;
  return built;
}

// "python3.11" -> "python3", "gcc-12" -> "gcc": the name without a trailing version.
std::string_view without_version(std::string_view name) {
  std::size_t end = name.size();
  while (end > 0 &&
         (std::isdigit(static_cast<unsigned char>(name[end - 1])) != 0 || name[end - 1] == '.')) {
    --end;
  }
  // For "gcc-12" the loop stops at length 4, and dropping the dash leaves "gcc". A name made only
  // of digits and dots is returned whole, not as an empty string.
  if (end == name.size() || end == 0) return name;
  if (name[end - 1] == '-') --end;
  return name.substr(0, end);
}

}  // namespace

std::span<const Family> families() {
  static const auto kList = [] {
    std::array<Family, kFamilies.size()> list{};
    std::transform(kFamilies.begin(), kFamilies.end(), list.begin(),
                   [](const Family* f) { return *f; });
    return list;
  }();
  return kList;
}

std::span<const Program* const> find_programs(std::string_view name) {
  const auto found = index().find(name);
  if (!found.empty()) return found;
  const std::string_view bare = without_version(name);
  return bare == name ? found : index().find(bare);
}

}  // namespace corvane::knowledge
