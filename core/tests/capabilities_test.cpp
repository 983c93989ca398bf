/*
 * Checks the table that maps a program's name to the ordered list of things it can be used for.
 * One test goes over the table itself for its size, unique names and lists without repeats; the
 * other looks up names the way a caller would, with the path taken off first. A name without an
 * entry gives an empty list, not an error.
 */
#include "rules/capabilities.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "text.h"

namespace corvane {
namespace {

using enum BinaryCapability;
using Capabilities = std::vector<BinaryCapability>;

// Copies the found list into a vector, which can be compared with an expected one, order included.
Capabilities capabilities_of(std::string_view executable) {
  const auto found = lookup_capabilities(base_name(executable));
  return {found.begin(), found.end()};
}

TEST(CapabilitiesTable, HasAllEntriesWithUniqueNames) {
  const auto entries = capability_entries();
  ASSERT_EQ(entries.size(), 62u);
  std::set<std::string_view> names;
  for (const CapabilityEntry& entry : entries) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_GE(entry.capabilities.size(), 1u) << entry.name;
    EXPECT_LE(entry.capabilities.size(), 6u) << entry.name;
    // A set drops repeats, so equal sizes mean that no capability is listed twice.
    const std::set<BinaryCapability> distinct(entry.capabilities.begin(), entry.capabilities.end());
    EXPECT_EQ(distinct.size(), entry.capabilities.size()) << entry.name;
  }
  // Spot checks at the start, middle and end pin the table's order as well as its content.
  EXPECT_EQ(entries.front().name, "vim");
  EXPECT_EQ(entries[26].name, "curl");
  EXPECT_EQ(entries.back().name, "ld.so");
}

TEST(CapabilitiesLookup, ReturnsTheEntryInOrder) {
  struct Case {
    std::string_view executable;
    Capabilities expected;
  };
  // The match is exact: "Vim" and "vim " with a space find nothing, while any directory in front
  // is ignored. A path ending in a slash finds nothing either.
  const std::vector<Case> cases = {
      {"/usr/bin/python3", {Shell, Command, ReverseShell, FileRead, FileWrite, Download}},
      {"nc", {ReverseShell, BindShell, Upload, Download}},
      {"socat", {ReverseShell, BindShell, Upload, Download, Shell}},
      {"ld.so", {LibraryLoad, Command}},
      {"/lib64/ld.so", {LibraryLoad, Command}},
      {"vim", {Shell, FileRead, FileWrite}},
      {"emacs", {Shell, FileRead, FileWrite, Command}},
      {"find", {Command, Shell}},
      {"docker", {Shell, PrivilegeEscalation, FileRead, FileWrite}},
      {"doas", {PrivilegeEscalation, Command}},
      {"curl", {Download, Upload, FileRead}},
      {"telnet", {ReverseShell}},
      {"Vim", {}},
      {"cat", {}},
      {"bash", {}},
      {"sudo", {}},
      {"", {}},
      {"/usr/bin/", {}},
      {"./vim", {Shell, FileRead, FileWrite}},
      {"vim ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(capabilities_of(c.executable), c.expected) << c.executable;
}

}  // namespace
}  // namespace corvane
